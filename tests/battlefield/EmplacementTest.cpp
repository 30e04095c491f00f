// The emplacements: the machine gun and the flame thrower fire from their first engaged frame
// while the level runs; the rocket launcher fires its ring only when its head faces the target.
#include "BattlefieldFixture.h"
#include "game/army/FlameThrower.h"
#include "game/army/MachineGunController.h"
#include "game/army/RocketLauncher.h"
#include "game/combat/HealthController.h"
#include "game/combat/RocketController.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"

namespace battlefield_test {
namespace {

// Assembles emplacements from bare objects, gives them an enemy, steps frames and counts what was
// fired. The gun and the flame thrower leave their makers with a target already set, so they are
// engaged from the first Tick; the launcher comes without one, and tests call SetTarget where they
// need it. The weapons share gameManager->mainGameIsRunning: the first two stand still while it is
// false, the launcher ignores it. An enemy's death is played by changing its tag, without any
// health involved.
class EmplacementTest : public BattlefieldTest {
protected:
    // A gun whose muzzle points away from the enemy, so that any shot proves there is no facing test.
    MachineGunController* MakeMachineGun(AttackingState* enemy, float shootTime = 0.15f) {
        GameObject* post = Make("MachineGun");
        GameObject* gun = Make("Gun", {0, 1, 0}, post);
        gun->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
        auto* mg = post->AddComponent<MachineGunController>();
        mg->gun = gun->transform();
        mg->gunOutput = Make("Muzzle", {0, 1, 1}, gun)->transform();
        // The busiest test fires 1 + 6 + 5 = 12 bullets, so a pool of 100 never has to reuse one
        // and the counts stay exact.
        mg->bulletManager = MakePool<BulletManagerSoldier>("Bullets", 100);
        mg->shootTime = shootTime;
        mg->SetTarget(enemy->transform());
        // There is no sensor in this scene to claim the enemy, so the flag is set by hand.
        mg->hasTarget = true;
        return mg;
    }
    FlameThrower* MakeFlameThrower(AttackingState* enemy) {
        GameObject* post = Make("FlameThrower");
        GameObject* gun = Make("Gun", {0, 1, 0}, post);
        auto* ft = post->AddComponent<FlameThrower>();
        ft->gun = gun->transform();
        ft->flameParticle = Make("Fire", {}, gun)->AddComponent<ParticleSystem>();
        // Off at the start, so that emission seen later was begun by the flame thrower.
        ft->flameParticle->playOnAwake = false;
        ft->damager = MakeInactive("Damager", {}, gun);
        ft->SetTarget(enemy->transform());
        ft->hasTarget = true;
        return ft;
    }
    // A launcher facing +z with `rockets` rockets and their models on its head.
    RocketLauncher* MakeLauncher(int rockets) {
        // Kept inactive until its parts are in place, so the launcher comes to life with its
        // health, head, sensor and rockets already linked.
        GameObject* root = MakeInactive("RocketLauncher");
        root->SetTag("Soldier");
        auto* health = root->AddComponent<HealthController>();
        auto* launcher = root->AddComponent<RocketLauncher>();
        launcher->healthController = health;
        GameObject* head = Make("Head", {0, 1, 0}, root);
        launcher->holder = head->transform();
        GameObject* sensor = Make("Sensor", {}, root);
        sensor->transform()->SetLocalScale({20, 20, 20});
        auto* volume = sensor->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        // Starts closed, so that finding it enabled later shows the launcher opened it again.
        volume->SetEnabled(false);
        launcher->sensorCollider = volume;
        // Model i and rocket i belong together by index. Both hang on the head and turn with it;
        // speed 0 keeps a fired rocket from flying into the enemy.
        for (int i = 0; i < rockets; ++i) {
            launcher->rocketModels.emplace_back(Make("Model" + std::to_string(i), {}, head));
            GameObject* rocket = MakeInactive("Rocket" + std::to_string(i), {0, 1, 0.5f}, head);
            rocket->AddComponent<RocketController>()->speed = 0;
            launcher->realRockets.emplace_back(rocket);
        }
        root->SetActive(true);
        return launcher;
    }
};

TEST_F(EmplacementTest, MachineGunFiresOnItsFirstEngagedFrameUnaimedAndAtMostOncePerFrame) {
    AttackingState* enemy = MakeEnemyTarget("Tank", {0, 0, 10});
    MachineGunController* mg = MakeMachineGun(enemy);
    Tick();
    EXPECT_EQ(Fired(*mg->bulletManager), 1) << "shootDelta starts at 0";
    // 0.15 s is 9 frames of 1/60 s. Whether rounding makes the gap 9 or 10 frames, 60 frames hold
    // six more shots, and 1 + 6 = 7.
    Tick(60);  // one more second: a shot each time 0.15 s have gone by
    EXPECT_EQ(Fired(*mg->bulletManager), 7);
    EXPECT_FALSE(enemy->engaged) << "the enemy is not told";

    mg->shootTime = 0.001f;
    // Clears what is left of the longer cooldown, which would otherwise use up some of the five
    // frames.
    mg->shootDelta = 0;
    int before = mg->bulletManager->bulletIndex;
    Tick(5);
    // A frame is about 16 times as long as 0.001 s, yet the missed shots are not made up: five
    // frames give five bullets.
    EXPECT_EQ(mg->bulletManager->bulletIndex - before, 5) << "however short shootTime is";
}

TEST_F(EmplacementTest, MachineGunAndFlameThrowerStandStillWhileTheLevelIsNotRunning) {
    AttackingState* enemy = MakeEnemyTarget("Tank", {0, 0, 10});
    MachineGunController* mg = MakeMachineGun(enemy);
    FlameThrower* ft = MakeFlameThrower(enemy);
    // The gun rests turned away from the enemy, so the slightest aiming would show against this
    // rotation.
    Quaternion rest = mg->gun->rotation();
    gameManager->mainGameIsRunning = false;
    Tick(30);
    EXPECT_EQ(Fired(*mg->bulletManager), 0);
    EXPECT_TRUE(Quaternion::Dot(mg->gun->rotation(), rest) > 0.99999f) << "the gun does not even turn";
    EXPECT_FALSE(ft->flameisOn);
    EXPECT_FALSE(ft->damager->activeSelf());
    gameManager->mainGameIsRunning = true;
    Tick();
    EXPECT_EQ(Fired(*mg->bulletManager), 1);
    EXPECT_TRUE(ft->flameisOn);
    EXPECT_TRUE(ft->damager->activeSelf());
}

TEST_F(EmplacementTest, FlameGoesOutTheFrameAfterItsTargetDiesAndTheGunTurnsBack) {
    // Off to the side, so the gun has a quarter turn to make and later a quarter turn to undo.
    AttackingState* enemy = MakeEnemyTarget("Tank", {10, 0, 0});
    FlameThrower* ft = MakeFlameThrower(enemy);
    Tick();
    ASSERT_TRUE(ft->flameisOn);
    EXPECT_TRUE(ft->flameParticle->isEmitting());
    Tick(30);
    EXPECT_LT(Quaternion::Angle(ft->gun->rotation(), Quaternion::LookRotation(ft->targetDir)), 5.0f);

    enemy->gameObject()->SetTag("Untagged");
    // Letting go takes two frames: this one clears engaged and hasTarget, and the flame goes out
    // in the next.
    Tick();
    EXPECT_FALSE(ft->engaged);
    EXPECT_FALSE(ft->hasTarget) << "so the sensor may hand over the next enemy";
    Tick();
    EXPECT_FALSE(ft->flameisOn);
    EXPECT_FALSE(ft->flameParticle->isEmitting());
    Tick(120);
    // Measured locally, since the rest pose is relative to the post and not to the world.
    EXPECT_LT(Quaternion::Angle(ft->gun->localRotation(), Quaternion::identity()), 1.0f);
}

TEST_F(EmplacementTest, RocketLauncherFiresOnlyWhenFacingAndSendsItsRingInOrder) {
    RocketLauncher* launcher = MakeLauncher(3);
    launcher->shootTime = 0.05f;
    gameManager->mainGameIsRunning = false;                        // the launcher does not ask
    AttackingState* enemy = MakeEnemyTarget("Tank", {0, 0, -10});  // behind it
    launcher->SetTarget(enemy->transform());
    // Five frames are about 0.083 s, longer than the 0.05 s cooldown, so facing is the one thing
    // still holding the shot back.
    Tick(5);  // loaded by now, but still turning
    EXPECT_TRUE(launcher->readyToShoot);
    // The wait below gives up at frame 600, so a launcher that never fires fails the checks
    // instead of hanging.
    EXPECT_EQ(launcher->rocketIndex, 0);
    while (launcher->rocketIndex == 0 && Time::frameCount() < 600) Tick();
    EXPECT_LT(Quaternion::Angle(launcher->holder->rotation(), Quaternion::LookRotation(launcher->targetDir)), 5.0f);
    GameObject* first = launcher->realRockets[0].get();
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform()->parent(), nullptr) << "the rocket leaves the launcher";
    EXPECT_EQ(first->GetComponent<RocketController>()->target.get(), enemy->transform());
    EXPECT_FALSE(launcher->rocketModels[0]->activeSelf());
    EXPECT_TRUE(launcher->rocketModels[1]->activeSelf());

    // Rocket 0 has already gone. The index moves on after a shot, so its value before the Tick
    // names the rocket sent: 1, 2, then 0 after the wrap, then 1.
    std::vector<int> order{0};
    for (int guard = 0; order.size() < 5 && guard < 600; ++guard) {
        int before = launcher->rocketIndex;
        Tick();
        if (launcher->rocketIndex != before) order.push_back(before);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
    for (const auto& model : launcher->rocketModels)
        EXPECT_FALSE(model->activeSelf()) << "shown rockets are not put back";
}

TEST_F(EmplacementTest, RocketLauncherWithoutRocketsOrModelsReloadsWithoutFiring) {
    RocketLauncher* empty = MakeLauncher(0);
    empty->readyToShoot = true;
    // Called directly, without a target or a Tick: with no rockets there is nothing to index, and
    // the index must stay at 0.
    empty->Shoot();
    EXPECT_EQ(empty->rocketIndex, 0);

    RocketLauncher* bare = MakeLauncher(2);
    bare->rocketModels.clear();  // content that forgot the shown rockets
    bare->Shoot();
    EXPECT_TRUE(bare->realRockets[0]->activeSelf());
    EXPECT_EQ(bare->rocketIndex, 1);
}

TEST_F(EmplacementTest, RocketLauncherLetsAnEnemyOutOfRangeGoAndNeverFiresOnceDestroyed) {
    RocketLauncher* launcher = MakeLauncher(3);
    Tick();
    // The test does not set shootingRange, so it is read after a Tick. The distances below are
    // picked around 13: 30 is out of reach, 5 is within it.
    EXPECT_NEAR(launcher->shootingRange, 13, 1e-4f);
    AttackingState* enemy = MakeEnemyTarget("Tank", {0, 0, 30});
    // The enemy is made to fight first, so that its engaged flag has something to lose.
    enemy->SetTarget(launcher->transform());
    launcher->SetTarget(enemy->transform());
    Tick();
    EXPECT_FALSE(launcher->engaged);
    EXPECT_TRUE(launcher->sensorCollider->enabled());
    EXPECT_FALSE(enemy->engaged) << "the enemy stops fighting a launcher out of reach";

    enemy->transform()->SetPosition({0, 0, 5});
    launcher->SetTarget(enemy->transform());
    // At 5 units range no longer prevents a shot, which leaves isDead as the reason for the
    // silence.
    launcher->healthController->isDead = true;
    RunFor(3);
    EXPECT_EQ(launcher->rocketIndex, 0);
    EXPECT_TRUE(launcher->triggerDeath);
    EXPECT_TRUE(launcher->gameObject()->CompareTag("Untagged"));
    EXPECT_LT(launcher->transform()->position().y, -1) << "the wreck sinks";
}

}  // namespace
}  // namespace battlefield_test
