/*
 * Checks the pools that hand out effects, screams, bullets and shells in a fixed ring instead of
 * making new objects for each use. A hand-out takes the object at the current index, places or
 * aims it, activates it and moves the index on, going back to 0 after the last. An object still in
 * use is taken over when its turn comes. Pools get their objects from a content list or clone them
 * from a template over several frames, and until a slot is filled a request leaves the index
 * alone. Lists are filled before the first frame, when a pool settles its size and reports content
 * it cannot use.
 */
#include "CombatFixture.h"
#include "game/combat/BulletManagerEnemy.h"
#include "game/combat/BulletManagerSoldier.h"
#include "game/combat/PoolRing.h"
#include "game/combat/ScreamManager.h"
#include "game/combat/ShellManager.h"
#include "game/combat/TankShell.h"

namespace combat_test {
namespace {

// One ring size with the slot expected at each call. For size 3, five calls give 0, 1, 2, 0, 1.
struct RingCase {
    int size;
    std::vector<int> handedOut;
};

class RingTest : public CombatTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, EnablerHandsOutInOrderAndWraps) {
    const RingCase& c = GetParam();
    Enabler* pool = MakeEnabler("Spark", c.size);
    ASSERT_EQ(pool->totalObject, c.size);
    GameObject* place = Make("Place", {1, 2, 3});
    for (size_t i = 0; i < c.handedOut.size(); ++i) {
        // Hiding the whole pool before each call means that the one active object must come from
        // this call, also when the ring comes round to a slot used before.
        for (const auto& o : pool->objects) o->SetActive(false);
        pool->EnableObject(place->transform());
        std::vector<bool> expected(static_cast<size_t>(c.size), false);
        expected[static_cast<size_t>(c.handedOut[i])] = true;
        EXPECT_EQ(ActiveStates(*pool), expected) << "hand-out " << i;
    }
}

TEST_P(RingTest, ScreamManagerActivatesInTheSameRing) {
    const RingCase& c = GetParam();
    auto* screams = Make("Screams")->AddComponent<ScreamManager>();
    for (int i = 0; i < c.size; ++i) {
        GameObject* s = Make("Scream" + std::to_string(i));
        s->SetActive(false);
        screams->objects.emplace_back(s);
    }
    // The scream list is filled first, and this frame lets the manager start with the complete
    // list.
    Tick();
    for (size_t i = 0; i < c.handedOut.size(); ++i) {
        for (const auto& o : screams->objects) o->SetActive(false);
        screams->EnableObject();
        EXPECT_TRUE(screams->objects[static_cast<size_t>(c.handedOut[i])]->activeSelf()) << "call " << i;
    }
}

// A ring of one is the edge case: each step wraps straight back to slot 0.
INSTANTIATE_TEST_SUITE_P(Rings, RingTest, ::testing::Values(RingCase{3, {0, 1, 2, 0, 1}}, RingCase{1, {0, 0, 0}}));

TEST_F(CombatTest, EnablerPlacesAtTheTransformPlusOffsetAndKeepsTheRotation) {
    Enabler* pool = MakeEnabler("Blast", 2);
    pool->offset = {0, 0.5f, 0};
    Quaternion turned = Quaternion::Euler(0, 90, 0);
    pool->objects[0]->transform()->SetRotation(turned);
    GameObject* place = Make("Place", {4, 0, -2});
    // The place is turned by 30 degrees and the object by 90, so the angle check shows which
    // rotation was kept.
    place->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
    pool->EnableObject(place->transform());
    Transform* t = pool->objects[0]->transform();
    // The offset is added to the place's position: y is 0 + 0.5, while x and z stay as they were.
    EXPECT_EQ(t->position(), (Vector3{4, 0.5f, -2}));
    EXPECT_LT(Quaternion::Angle(t->rotation(), turned), 0.01f);
    EXPECT_EQ(pool->index, 1);
}

// Bullets here have speed 0 and stay where a shot puts them, so position and heading can be read
// exactly.
class BulletPoolTest : public CombatTest {
protected:
    // A friendly pool of `count` content-placed bullets.
    BulletManagerSoldier* MakeSoldierPool(int count) {
        GameObject* holder = Make("Bullets");
        // While the holder is inactive, its bullets are not truly active either. Adding the
        // counter then records no activation, and counts start from zero at the first shot.
        holder->SetActive(false);
        auto* pool = holder->AddComponent<BulletManagerSoldier>();
        for (int i = 0; i < count; ++i) {
            GameObject* b = Make("Bullet" + std::to_string(i), {}, holder);
            b->AddComponent<BulletControllerPlayer>()->bulletspeed = 0;
            b->AddComponent<ActivationCounter>();
            b->SetActive(false);
            pool->bullets.emplace_back(b);
        }
        holder->SetActive(true);
        // The pool needs this frame to take its ring size from the list.
        Tick();
        return pool;
    }
    void SetUp() override {
        CombatTest::SetUp();
        muzzle = Make("Muzzle", {0, 1, 0});
    }
    GameObject* muzzle = nullptr;
};

TEST_F(BulletPoolTest, ShotAimsOffsetAboveTheTargetAndCarriesTheDamage) {
    BulletManagerSoldier* pool = MakeSoldierPool(3);
    EXPECT_EQ(pool->totalBullets, 3) << "the ring size comes from the list";
    GameObject* target = Make("Target", {0, 0, 10});
    pool->ShootWithTheDamage(target->transform(), muzzle->transform(), 40);
    GameObject* bullet = pool->bullets[0].get();
    EXPECT_TRUE(bullet->activeSelf());
    EXPECT_EQ(bullet->transform()->position(), (Vector3{0, 1, 0}));
    // The direction runs from the muzzle to the raised target: y is 0 + 5 - 1 = 4 and z is 10 - 0
    // = 10. It is stored unnormalised; the bullet's heading is the same vector at length 1.
    EXPECT_EQ(pool->bulletDir, (Vector3{0, 4, 10})) << "default offset 5 above the target's origin";
    Vector3 heading = bullet->transform()->forward();
    Vector3 expected = Vector3{0, 4, 10}.normalized();
    EXPECT_NEAR(heading.y, expected.y, 1e-4f);
    EXPECT_NEAR(heading.z, expected.z, 1e-4f);
    EXPECT_EQ(bullet->GetComponent<BulletControllerPlayer>()->damage, 40);
    EXPECT_EQ(pool->bulletIndex, 1);

    pool->SetOffset(0);
    pool->ShootWithTheDamage(target->transform(), muzzle->transform(), 40);
    // Without the offset the target's origin lies one unit below the muzzle, hence y = 0 - 1.
    EXPECT_EQ(pool->bulletDir, (Vector3{0, -1, 10}));
}

TEST_F(BulletPoolTest, ABulletStillInFlightIsTakenOverWithoutANewActivation) {
    // With a single bullet, the second shot has to reuse the one already flying.
    BulletManagerSoldier* pool = MakeSoldierPool(1);
    GameObject* first = Make("First", {10, 0, 0});
    GameObject* second = Make("Second", {-10, 0, 0});
    pool->ShootWithTheDamage(first->transform(), muzzle->transform(), 100);
    GameObject* bullet = pool->bullets[0].get();
    bullet->transform()->SetPosition({5, 1, 0});  // somewhere along its flight
    pool->ShootWithTheDamage(second->transform(), muzzle->transform(), 7);
    EXPECT_EQ(bullet->transform()->position(), (Vector3{0, 1, 0})) << "moved back to the muzzle";
    // From the muzzle at (0, 1, 0) to the raised target at (-10, 5, 0) the direction is (-10, 4,
    // 0), whose normalised x is about -0.93.
    EXPECT_LT(bullet->transform()->forward().x, -0.8f) << "re-aimed at the second target";
    EXPECT_EQ(bullet->GetComponent<BulletControllerPlayer>()->damage, 7);
    // The bullet was already active, so the second shot caused no new activation. Whatever a
    // bullet resets on activation is therefore not reset by a take-over.
    EXPECT_EQ(bullet->GetComponent<ActivationCounter>()->enables, 1);
    EXPECT_EQ(pool->bulletIndex, 0);
}

TEST_F(BulletPoolTest, EnemyPoolSetsTheEnemyBulletsDamage) {
    GameObject* holder = Make("EnemyBullets");
    holder->SetActive(false);
    auto* pool = holder->AddComponent<BulletManagerEnemy>();
    GameObject* b = Make("EnemyBullet", {}, holder);
    b->AddComponent<BulletControllerEnemy>();
    b->SetActive(false);
    pool->bullets.emplace_back(b);
    holder->SetActive(true);
    Tick();
    pool->ShootWithTheDamage(Make("Target", {0, 0, 5})->transform(), muzzle->transform(), 12);
    EXPECT_EQ(b->GetComponent<BulletControllerEnemy>()->damage, 12);
    EXPECT_TRUE(b->activeSelf());
}

// Self-creation waits creationDelay, then clones one object per frame; a shot at a slot not
// built yet does nothing and keeps the ring where it is; once built, shots make no objects.
TEST_F(BulletPoolTest, SelfCreationClonesOnePerFrameAndThenOnlyReuses) {
    GameObject* templ = Make("BulletTemplate");
    templ->AddComponent<BulletControllerPlayer>()->bulletspeed = 0;
    // The template is idle, and its clones come out idle too, so building the pool puts no bullet
    // into play.
    templ->SetActive(false);
    GameObject* holder = Make("Bullets");
    auto* pool = holder->AddComponent<BulletManagerSoldier>();
    pool->singleObject = true;
    pool->totalBullets = 4;
    pool->creationDelay = 0.5f;
    pool->theObject = templ;
    GameObject* target = Make("Target", {0, 0, 10});
    Tick();
    pool->ShootWithTheDamage(target->transform(), muzzle->transform(), 1);
    EXPECT_EQ(pool->bulletIndex, 0) << "nothing to hand out yet";
    // Together with the earlier frame this makes about 0.47 s, just short of the 0.5 s delay.
    RunFor(0.45f);
    EXPECT_TRUE(pool->bullets.empty());
    while (pool->bullets.empty() && Time::time() < 1) Tick();
    EXPECT_GE(Time::time(), 0.5f - 1e-4f);
    // The size is checked before each frame: 1, 2, 3, 4. The frame run in the last pass would also
    // add a fifth clone if building did not stop at totalBullets.
    for (size_t built = 1; built <= 4; ++built) {
        EXPECT_EQ(pool->bullets.size(), built) << "one clone per frame";
        Tick();
    }
    ASSERT_EQ(pool->bullets.size(), 4u);
    for (const auto& b : pool->bullets) {
        EXPECT_FALSE(b->activeSelf()) << "clones wait idle like their template";
        EXPECT_EQ(b->transform()->parent(), holder->transform());
    }
    size_t objects = scene_->objectCount();
    // Nine shots on a ring of four go round twice and one further, 9 mod 4 = 1, so the index ends
    // at 1. The unchanged object count shows that each shot reused a clone.
    for (int i = 0; i < 9; ++i) pool->ShootWithTheDamage(target->transform(), muzzle->transform(), 1);
    Tick(3);
    EXPECT_EQ(scene_->objectCount(), objects);
    EXPECT_EQ(pool->bulletIndex, 1);
}

TEST_F(CombatTest, EnablerSelfCreationSkipsHandOutsUntilTheSlotIsBuilt) {
    GameObject* templ = Make("SparkTemplate");
    templ->SetActive(false);
    GameObject* holder = Make("Sparks");
    holder->SetActive(false);
    auto* pool = holder->AddComponent<Enabler>();
    pool->selfCreation = true;
    pool->totalObject = 2;
    pool->theObject = templ;
    holder->SetActive(true);
    GameObject* place = Make("Place", {1, 0, 0});
    // The pool has been switched on but no frame has run, so slot 0 is still empty. The index has
    // to stay at 0, or the first finished object would be skipped.
    pool->EnableObject(place->transform());
    EXPECT_EQ(pool->index, 0);
    // Four frames are more than two clones need, so the size check also shows that building stops
    // at totalObject.
    Tick(4);
    ASSERT_EQ(pool->objects.size(), 2u);
    pool->EnableObject(place->transform());
    EXPECT_TRUE(pool->objects[0]->activeSelf());
    EXPECT_EQ(pool->index, 1);
}

TEST_F(CombatTest, ShellManagerFiresAlongTheMuzzleWithTheDamage) {
    GameObject* holder = Make("Shells");
    auto* shells = holder->AddComponent<ShellManager>();
    for (int i = 0; i < 2; ++i) {
        GameObject* s = Make("Shell" + std::to_string(i), {}, holder);
        s->AddComponent<TankShell>()->bulletspeed = 0;
        s->SetActive(false);
        shells->shells.emplace_back(s);
    }
    Tick();
    EXPECT_EQ(shells->totalShells, 2);
    GameObject* barrel = Make("Barrel", {3, 2, 1});
    barrel->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    // A shell takes position and rotation straight from the barrel. Unlike a bullet shot, this
    // call is given no target to aim at.
    shells->Shoot(barrel->transform(), 250);
    GameObject* shell = shells->shells[0].get();
    EXPECT_TRUE(shell->activeSelf());
    EXPECT_EQ(shell->transform()->position(), (Vector3{3, 2, 1}));
    EXPECT_LT(Quaternion::Angle(shell->transform()->rotation(), barrel->transform()->rotation()), 0.01f);
    EXPECT_EQ(shell->GetComponent<TankShell>()->damage, 250);
    shells->Shoot(barrel->transform(), 1);
    shells->Shoot(barrel->transform(), 1);
    // Three shots on a ring of two leave the index at 3 mod 2 = 1.
    EXPECT_EQ(shells->index, 1);
}

TEST_F(CombatTest, PoolsNameContentThatCannotWork) {
    GameObject* holder = Make("Army");
    GameObject* bullets = Make("RiflemanBullets", {}, holder);
    // Each pool is kept inactive until its faulty content is in place, so its check sees the final
    // setup.
    bullets->SetActive(false);
    auto* pool = bullets->AddComponent<BulletManagerSoldier>();
    // This entry exists but has no bullet component, which is a different fault from an empty
    // entry.
    GameObject* stray = Make("Stone", {}, bullets);
    stray->SetActive(false);
    pool->bullets.emplace_back(stray);
    bullets->SetActive(true);
    GameObject* sparks = Make("Sparks", {}, holder);
    sparks->SetActive(false);
    // Self-creation is switched on without a template, so there is nothing to clone.
    sparks->AddComponent<Enabler>()->selfCreation = true;
    sparks->SetActive(true);
    Tick();
    // The message has to give the pool's type, its path in the scene, the entry's position and its
    // name. The text is matched literally, so rewording it or renaming these objects means
    // changing both places.
    EXPECT_TRUE(Debug::Contains(
        "BulletManagerSoldier on \"Army/RiflemanBullets\": entry 0 (\"Stone\") has no BulletControllerPlayer"));
    EXPECT_TRUE(Debug::Contains("Enabler on \"Army/Sparks\": builds its pool but theObject is not set"));
}

}  // namespace
}  // namespace combat_test
