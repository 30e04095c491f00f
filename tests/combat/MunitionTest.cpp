/*
 * Exercises what delivers damage by touch or impact: blasts for and against the player's side,
 * flames, mines, homing rockets and tank shells. The area weapons are trigger volumes that start
 * work when their object is activated, so tests build them inactive, fill in their fields and then
 * switch them on or have a pool hand them out. Rockets and shells find their hits while frames
 * run, then activate an explosion from a pool. Timing is checked on both sides of each limit, and
 * unhurt bystanders are placed within reach to show who is spared.
 */
#include "CombatFixture.h"
#include "game/combat/AreaDamager.h"
#include "game/combat/AreaDamagerEnemy.h"
#include "game/combat/FlameDamager.h"
#include "game/combat/MineController.h"
#include "game/combat/PlayerBase.h"
#include "game/combat/RocketController.h"
#include "game/combat/TankShell.h"

namespace combat_test {
namespace {

class ExplosionTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        effects = MakeEnabler("DamageFx", 4);
        // A pool of one gives the same explosion at each hand-out, which lets a test ask what
        // happens when it is still active.
        explosions = MakeEnabler("Explosion", 1);
        // Pool objects are inactive when made, so the volume and damage settings are complete
        // before the first activation.
        GameObject* blast = explosions->objects[0].get();
        auto* volume = blast->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        volume->radius = 3;
        damager = blast->AddComponent<AreaDamager>();
        damager->damage = 100;
        damager->damageEnabler = effects;
        here = Make("Here", {0, 0, 0});
    }
    int EffectsShown() const {
        int n = 0;
        for (const auto& o : effects->objects) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    Enabler* effects = nullptr;
    Enabler* explosions = nullptr;
    AreaDamager* damager = nullptr;
    GameObject* here = nullptr;
};

TEST_F(ExplosionTest, EnemyEnteringAfterTheWindowIsNotDamaged) {
    HealthControllerEnemy* late = MakeEnemy("Late", {20, 0, 0});
    explosions->EnableObject(here->transform());
    // By now the damage window has closed. The enemy waited at 20 units, far outside the radius of
    // 3, and is moved inside while the blast object is still active.
    RunFor(0.25f);
    EXPECT_FALSE(damager->isDamaging);
    late->transform()->SetPosition({1, 0, 0});
    RunFor(0.1f);
    EXPECT_EQ(late->healthAmount, 1);
    EXPECT_EQ(EffectsShown(), 0);
}

TEST_F(ExplosionTest, EveryEnemyInsideWhenItAppearsIsDamagedOnceWithItsOwnEffect) {
    HealthControllerEnemy* a = MakeEnemy("A", {1, 0, 0});
    HealthControllerEnemy* b = MakeEnemy("B", {-1, 0, 1});
    HealthController* friendly = MakeSoldier("Friend", {0, 0, -1});
    explosions->EnableObject(here->transform());
    // Runs well past the damage window, so an enemy hit in more than one step would show less than
    // 0.9. One hit of 100 / 1000 takes 0.1.
    RunFor(0.5f);
    EXPECT_FLOAT_EQ(a->healthAmount, 0.9f);
    EXPECT_FLOAT_EQ(b->healthAmount, 0.9f);
    EXPECT_EQ(friendly->healthAmount, 1);
    ASSERT_EQ(EffectsShown(), 2);
    std::vector<Vector3> at = {effects->objects[0]->transform()->position(),
                               effects->objects[1]->transform()->position()};
    // The order in which the two overlaps are reported is not fixed, so either enemy may have
    // received the first effect.
    EXPECT_TRUE((at == std::vector<Vector3>{{1, 0, 0}, {-1, 0, 1}}) ||
                (at == std::vector<Vector3>{{-1, 0, 1}, {1, 0, 0}}));
    // The blast hands over an attacker for a hit that kills, not for one that merely wounds; the
    // next test covers the killing case.
    EXPECT_TRUE(a->attacker.get() == nullptr);
}

TEST_F(ExplosionTest, KillingBlastPassesTheExplosionAsAttacker) {
    HealthControllerEnemy* a = MakeEnemy("A", {1, 0, 0});
    damager->damage = 1000;
    explosions->EnableObject(here->transform());
    RunFor(0.1f);
    EXPECT_TRUE(a->isDead);
    EXPECT_EQ(a->attacker.get(), damager->transform());
}

TEST_F(ExplosionTest, HandingOutALiveExplosionAgainDoesNotReopenItsWindow) {
    HealthControllerEnemy* there = MakeEnemy("There", {30, 0, 0});
    GameObject* farPlace = Make("Far", {30, 0, 0});
    explosions->EnableObject(here->transform());
    RunFor(0.25f);
    // The one explosion is still active, so handing it out moves it without a new activation. Its
    // window therefore stays closed, and the enemy at the new place is unhurt.
    explosions->EnableObject(farPlace->transform());
    EXPECT_EQ(explosions->objects[0]->transform()->position(), (Vector3{30, 0, 0}));
    RunFor(0.2f);
    EXPECT_EQ(there->healthAmount, 1);

    explosions->objects[0]->SetActive(false);  // its effect ended
    explosions->EnableObject(farPlace->transform());
    RunFor(0.1f);
    EXPECT_FLOAT_EQ(there->healthAmount, 0.9f) << "a fresh activation opens a new window";
}

TEST_F(CombatTest, EnemyExplosionHurtsFriendlyUnitsOnlyNotTheBase) {
    GameObject* blast = Make("EnemyBlast");
    blast->SetActive(false);
    auto* volume = blast->AddComponent<SphereCollider>();
    volume->isTrigger = true;
    volume->radius = 3;
    blast->AddComponent<AreaDamagerEnemy>()->damage = 250;
    HealthController* soldier = MakeSoldier("Rifleman", {1, 0, 0});
    HealthControllerEnemy* enemy = MakeEnemy("Tank", {-1, 0, 0});
    // The soldier, the enemy and the base all stand about one unit from the centre, well within
    // the radius of 3. What spares two of them is their kind, not distance.
    auto* base = MakeBody("Base", "Player", {0, 0, 1})->AddComponent<PlayerBase>();
    blast->SetActive(true);
    RunFor(0.3f);
    // 250 / 1000 = 0.25, taken once although frames run for 0.3 s.
    EXPECT_FLOAT_EQ(soldier->healthAmount, 0.75f);
    EXPECT_EQ(enemy->healthAmount, 1);
    EXPECT_EQ(base->healthAmount, 1);
    EXPECT_FALSE(blast->GetComponent<AreaDamagerEnemy>()->isDamaging);
    EXPECT_TRUE(blast->activeSelf()) << "the volume never switches itself off";
}

TEST_F(CombatTest, FlameBurstDamagesOnceAndSwitchesItselfOff) {
    Enabler* effects = MakeEnabler("BurnFx", 2);
    GameObject* flame = Make("Flame");
    flame->SetActive(false);
    auto* volume = flame->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 2, 6};
    auto* damager = flame->AddComponent<FlameDamager>();
    damager->damage = 50;
    damager->damageEnabler = effects;
    HealthControllerEnemy* enemy = MakeEnemy("Rifleman", {0, 0, 2});
    // The second pass shows that switching the object on again gives a full new burst. Each costs
    // 50 / 1000 = 0.05, so health reads 0.95 and then 0.9.
    for (int burst = 1; burst <= 2; ++burst) {
        flame->SetActive(true);
        // The flame is still on after 0.06 s and gone after about 0.12 s, so its burst ends
        // between the two checks.
        RunFor(0.06f);
        EXPECT_TRUE(flame->activeSelf());
        RunFor(0.06f);
        EXPECT_FALSE(flame->activeSelf());
        EXPECT_FLOAT_EQ(enemy->healthAmount, 1 - 0.05f * static_cast<float>(burst)) << "burst " << burst;
        EXPECT_FALSE(enemy->attacker);
    }
    EXPECT_TRUE(effects->objects[0]->activeSelf());
}

TEST_F(CombatTest, MineIgnoresFriendsAndGoesOffOnceUnderTheFirstEnemies) {
    Enabler* blasts = MakeEnabler("MineBlast", 2);
    GameObject* mine = Make("Mine", {5, 0, 5});
    auto* volume = mine->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = {2, 1, 2};
    mine->AddComponent<MineController>()->mineHits = blasts;
    HealthController* friendly = MakeSoldier("Friend", {5, 0, 5});
    RunFor(0.1f);
    EXPECT_TRUE(mine->activeSelf());
    EXPECT_FALSE(blasts->objects[0]->activeSelf());
    // The soldier leaves before the enemies arrive, so the blast can be put down to them alone.
    friendly->transform()->SetPosition({50, 0, 0});
    MakeEnemy("First", {5, 0, 5.5f});
    // Both enemies overlap the mine, which spans z 4 to 6, in the same physics step. The pool has
    // a second blast ready, so a mine going off twice would be seen.
    MakeEnemy("Second", {5, 0, 4.5f});
    RunFor(0.1f);
    EXPECT_FALSE(mine->activeSelf());
    EXPECT_TRUE(blasts->objects[0]->activeSelf());
    EXPECT_EQ(blasts->objects[0]->transform()->position(), (Vector3{5, 0, 5}));
    EXPECT_FALSE(blasts->objects[1]->activeSelf()) << "only one blast";
}

class RocketTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        explosions = MakeEnabler("RocketBlast", 2);
        head = Make("LauncherHead", {0, 2, 0});
        GameObject* go = Make("Rocket", {}, head);
        // The head stands at z 0, so this local offset puts the rocket at (0, 2, 1), the start
        // that a later launch must return to.
        go->transform()->SetLocalPosition({0, 0, 1});
        go->SetActive(false);
        rocket = go->AddComponent<RocketController>();
        rocket->speed = 10;
        rocket->rayDis = 1;
        rocket->goingUpTime = 1;
        rocket->turnSpeed = 4;
        rocket->acceleration = 3;
        rocket->hitEnabler = explosions;
        rocket->layerMask = Physics::AllLayers;
    }
    // What the launcher does: point the head, detach the rocket, give it a target, let it go.
    void Launch(const Vector3& headEuler, GameObject* target) {
        head->transform()->SetEulerAngles(headEuler);
        // The rocket is detached before it is activated, so at its first activation it has no
        // parent. That is the parent it goes back to after impact.
        rocket->transform()->SetParent(nullptr);
        rocket->target = target->transform();
        rocket->gameObject()->SetActive(true);
    }
    Enabler* explosions = nullptr;
    GameObject* head = nullptr;
    RocketController* rocket = nullptr;
};

TEST_F(RocketTest, FliesStraightThenHomesAndReturnsToTheLauncherOnImpact) {
    GameObject* target = MakeBody("Target", "Enemy", {15, 2, 12});
    Launch({0, 0, 0}, target);
    EXPECT_TRUE(rocket->goingUp);
    RunFor(0.9f);
    Vector3 p = rocket->transform()->position();
    EXPECT_NEAR(p.x, 0, 1e-4f) << "no turning in the launch phase";
    // At speed 10 the rocket covers 9 units in 0.9 s, from z 1 to about z 10.
    EXPECT_GT(p.z, 9);
    EXPECT_EQ(rocket->curretTurnSpeed, 0);
    RunFor(0.2f);
    EXPECT_FALSE(rocket->goingUp);
    RunFor(0.3f);
    EXPECT_GT(rocket->curretTurnSpeed, 0);
    // After the launch phase of 1 s the turn speed climbs step by step. Some 0.4 s later it is
    // above zero but still short of turnSpeed 4.
    EXPECT_LT(rocket->curretTurnSpeed, 4);
    // The time limit turns a rocket that circles its target into a failed check rather than an
    // endless loop.
    float until = Time::time() + 10;
    while (rocket->gameObject()->activeSelf() && Time::time() < until) Tick();
    EXPECT_FALSE(rocket->gameObject()->activeSelf()) << "it reached its target";
    EXPECT_TRUE(explosions->objects[0]->activeSelf());
    EXPECT_EQ(rocket->transform()->parent(), nullptr) << "back to the parent of its first launch: none";
}

TEST_F(RocketTest, SecondLaunchStartsFromTheFirstLaunchPose) {
    GameObject* wall = MakeBody("Wall", "Wall", {0, 2, 8});
    Launch({0, 0, 0}, wall);
    float until = Time::time() + 3;
    while (rocket->gameObject()->activeSelf() && Time::time() < until) Tick();
    ASSERT_FALSE(rocket->gameObject()->activeSelf());
    // The second flight goes along the same line, so the wall has to be out of its way.
    wall->transform()->SetPosition({100, 0, 0});
    RunFor(1);  // the launcher's reload: the first launch's GoingDown has long run

    GameObject* behind = MakeBody("Behind", "Enemy", {0, 2, -30});
    // The head now faces backwards. A rocket starting from it would stand at (0, 2, -1) and head
    // along -z; the checks expect (0, 2, 1) and +z instead.
    Launch({0, 180, 0}, behind);
    Transform* t = rocket->transform();
    EXPECT_NEAR(Vector3::Distance(t->position(), {0, 2, 1}), 0, 1e-4f);
    EXPECT_NEAR(t->forward().z, 1, 1e-4f) << "the first launch's heading, not the head's";
    EXPECT_EQ(rocket->curretTurnSpeed, 0);
    RunFor(0.9f);
    EXPECT_NEAR(t->forward().z, 1, 1e-4f);
    EXPECT_GT(t->position().z, 9);
    RunFor(1.5f);
    EXPECT_LT(t->forward().z, 0.99f) << "turning to the new target after the launch phase";
}

TEST_F(RocketTest, KeepsHomingOnATargetThatWentInactive) {
    // This target has no collider, so the rocket cannot strike it and end the flight early.
    GameObject* target = Make("Target", {10, 2, 10});
    Launch({0, 0, 0}, target);
    // Past the 1 s launch phase, so homing has begun before the target goes inactive.
    RunFor(1.2f);
    target->SetActive(false);
    Vector3 before = rocket->transform()->forward();
    RunFor(0.3f);
    Vector3 after = rocket->transform()->forward();
    EXPECT_GT(after.x, before.x) << "still turning towards the last position";
}

struct ShellCase {
    float distance;
    bool near;
};

class ShellDistance : public CombatTest, public ::testing::WithParamInterface<ShellCase> {};

TEST_P(ShellDistance, PicksTheNearPoolBelow25Units) {
    Enabler* nearPool = MakeEnabler("Near", 1);
    Enabler* farPool = MakeEnabler("Far", 1);
    GameObject* player = Make("Player", {0, 0, 0});
    // The wall is one unit deep, so its near face lies 0.4 in front of the shell, within the ray
    // length of 1.
    MakeBody("Wall", "Wall", {0, 0, GetParam().distance + 0.9f});
    GameObject* go = Make("Shell", {0, 0, GetParam().distance});
    go->SetActive(false);
    GameObject* model = Make("Model", {}, go);
    auto* shell = go->AddComponent<TankShell>();
    // At speed 0 the shell stays where it was put, so its distance to the player at impact is
    // exactly the value under test.
    shell->bulletspeed = 0;
    shell->rayDis = 1;
    shell->player = player->transform();
    shell->rocketModel = model;
    shell->nearExplosions = nearPool;
    shell->farExplosions = farPool;
    shell->layerMask = Physics::AllLayers;
    go->SetActive(true);
    RunFor(0.05f);
    EXPECT_TRUE(shell->hitted);
    EXPECT_EQ(nearPool->objects[0]->activeSelf(), GetParam().near);
    EXPECT_EQ(farPool->objects[0]->activeSelf(), !GetParam().near);
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(go->activeSelf()) << "hidden but still there";
    // The shell stays for about two seconds after its hit: still there at 1.95 s, gone at 2.05 s.
    RunFor(1.9f);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.1f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(model->activeSelf()) << "ready for its next shot";
    // The hit mark is read before another frame runs, so activation itself must clear it. The wall
    // is still there and would soon set it again.
    go->SetActive(true);
    EXPECT_FALSE(shell->hitted);
}

// The two values sit on either side of the limit: 24.9 is near, and exactly 25 already counts as
// far.
INSTANTIATE_TEST_SUITE_P(Distances, ShellDistance, ::testing::Values(ShellCase{24.9f, true}, ShellCase{25, false}));

}  // namespace
}  // namespace combat_test
