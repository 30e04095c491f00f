// The game's own unit and vehicle templates, cloned into a test battlefield: each unit kind
// finds a tank with its sensor and destroys it with its real weapon.
#include "game/army/RiflemanController.h"
#include "game/cards/CardManager.h"
#include "game/cards/ColliderCheck.h"
#include "game/combat/HealthController.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/RagdollManager.h"
#include "game/command/CamCam.h"
#include "game/enemies/RiflemanControllerEnemy.h"
#include "game/enemies/RocketmanControllerEnemy.h"
#include "game/enemies/TankControllerEnemy.h"
#include "game/enemies/TowermanControllerEnemy.h"
#include "support/ContentFixture.h"

namespace battlefield_test {
namespace {

// Places templates through the shared fixture, steps the simulation with Tick or RunFor and then
// reads component state to see how the fight came out. The parameterized suites join their value
// to a path, such as army/rifleman, so the same scenario runs against several templates. Order
// matters in the fights: the enemy is placed first and kept still, the unit arrives after it, and
// the coin count is taken before anyone can die, because the reward is checked as a difference.
class ContentTest : public ShippedContentTest {
protected:
    // A tank standing still on the field, turned side-on.
    TankControllerEnemy* StandingTank(Vector3 at) {
        // Null comes back when Place gives nothing or the template lacks the controller; both
        // callers assert on it before touching the tank.
        GameObject* tank = Place("enemies/tank", at, Quaternion::Euler(0, 90, 0));
        auto* c = tank ? tank->GetComponent<TankControllerEnemy>() : nullptr;
        // Zeroed before the caller ticks, so the distance between tank and unit stays the one the
        // test chose.
        if (c) c->speed = 0;
        return c;
    }
};

class UnitContentTest : public ContentTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnitContentTest, TheUnitFindsATankInItsSensorAndDestroysItWithItsWeapon) {
    int coins = gameManager->coinCount;
    TankControllerEnemy* tank = StandingTank({0, 0, 6});
    ASSERT_NE(tank, nullptr);
    GameObject* unit = Place(std::string("army/") + GetParam(), {0, 0, 0});
    ASSERT_NE(unit, nullptr);
    // Up to 20 seconds at 60 frames a second. Leaving on death keeps the run short, and the bound
    // makes a unit that cannot win fail instead of hang.
    for (int i = 0; i < 60 * 20 && !tank->healthController->isDead; ++i) Tick();
    EXPECT_TRUE(tank->healthController->isDead);
    // An exact sum, so a reward paid twice fails just as a missing one does.
    EXPECT_EQ(gameManager->coinCount, coins + tank->healthController->enemyValue);
    // A killed unit turns Untagged, so this tag shows that the unit outlived the fight.
    EXPECT_EQ(unit->tag(), "Soldier");
    RunFor(6);
    EXPECT_FALSE(tank->gameObject()->activeSelf()) << "the wreck sank and was put away";
}

INSTANTIATE_TEST_SUITE_P(Army, UnitContentTest, ::testing::Values("rifleman", "rocketman", "antitank", "flameguy"));

class EnemyContentTest : public ContentTest, public ::testing::WithParamInterface<const char*> {};

// Each enemy foot soldier, facing a deployed rifleman: it takes up the fight in its own way, and
// the rifleman's real weapon kills it and lays it down as a ragdoll.
TEST_P(EnemyContentTest, TheEnemyFightsADeployedRiflemanAndIsKilledByIt) {
    const std::string kind = GetParam();
    int coins = gameManager->coinCount;
    GameObject* enemy = Place("enemies/" + kind, {0, 0, 10}, Quaternion::Euler(0, 180, 0));
    ASSERT_NE(enemy, nullptr);
    auto* walker = enemy->GetComponent<RiflemanControllerEnemy>();
    if (walker) walker->speed = 0;  // no road here; he stands where he met the unit
    Tick(30);                       // the enemy's pools fill before the unit arrives
    GameObject* unit = Place("army/rifleman", {0, 0, 0});
    auto* health = enemy->GetComponent<HealthControllerEnemy>();
    // Controllers that the template lacks come back null, and the null checks below choose which
    // sign of fighting to look for.
    auto* rifleman = enemy->GetComponent<RiflemanControllerEnemy>();
    auto* trooper = enemy->GetComponent<RocketmanControllerEnemy>();
    auto* gunner = enemy->GetComponent<TowermanControllerEnemy>();
    // The trooper gets his target from the test; the rifleman and the gunner have to come by
    // theirs while the frames run.
    if (trooper) trooper->player = unit->transform();
    bool fought = false;
    for (int i = 0; i < 60 * 30 && !health->isDead; ++i) {
        Tick();
        // Latched with ||, because a sign need show in just one frame: shootingStarted, for one,
        // falls back to false when the rifleman lets his target go.
        if (rifleman) fought = fought || (rifleman->shootingStarted && rifleman->bulletManager->bulletIndex > 0);
        if (trooper) fought = fought || trooper->bulletManager->bulletIndex > 0;
        // No bullet index is read for the gunner. His shootDelta rests at 0 and jumps to shootTime
        // on a shot, so a positive value means he has fired.
        if (gunner) fought = fought || (gunner->shootingTarget.get() == unit->transform() && gunner->shootDelta > 0);
    }
    EXPECT_TRUE(fought) << kind << " never took up the fight";
    ASSERT_TRUE(health->isDead) << kind;
    EXPECT_EQ(gameManager->coinCount, coins + health->enemyValue);
    EXPECT_EQ(enemy->tag(), "Untagged");
    EXPECT_EQ(unit->tag(), "Soldier");
    // The loop stops on the frame that sets isDead; one more frame lets the controller carry out
    // the death before the ragdoll is looked at.
    Tick();
    auto* ragdoll = enemy->GetComponentInChildren<RagdollManager>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_FALSE(ragdoll->pelvisRb->isKinematic) << "the body falls as a ragdoll";
    if (gunner) {
        EXPECT_FALSE(gunner->laser->activeSelf());
    }
    RunFor(12);
    EXPECT_FALSE(enemy->activeSelf()) << "the corpse sank and was put away";
}

INSTANTIATE_TEST_SUITE_P(Infantry, EnemyContentTest, ::testing::Values("rifleman", "rocketman", "towerman"));

TEST_F(ContentTest, AGhostBesideAUnitIsFreeAndOnTopOfItTaken) {
    auto* cm = MakeInactive("Cards")->AddComponent<CardManager>();
    cm->gameObject()->SetActive(true);
    Place("army/rifleman", {0, 0, 0});
    GameObject* ghost = Place("army/rifleman_ghost", {5, 0, 0});
    // The ghost reports to this manager, and cm->colliding is where the test reads the answer.
    ghost->GetComponent<ColliderCheck>()->cardManager = cm;
    Tick(3);
    EXPECT_FALSE(cm->colliding) << "the unit's sensor volume does not take the place";
    // Half a unit apart the bodies overlap. Moving the same ghost shows that the flag follows its
    // place and is not settled once.
    ghost->transform()->SetPosition({0.5f, 0, 0});
    Tick(3);
    EXPECT_TRUE(cm->colliding);
}

TEST_F(ContentTest, AKilledRiflemanFallsAsARagdoll) {
    GameObject* unit = Place("army/rifleman", {0, 0, 0});
    Tick();
    auto* health = unit->GetComponent<HealthController>();
    ASSERT_TRUE(health->ragdollManager);
    // Far more damage than a rifleman is expected to have health, so one call kills. The
    // controller reacts in the Tick that follows.
    health->ReduceHealth(100000, Make("Killer", {0, 0, 10})->transform(), false);
    Tick();
    EXPECT_TRUE(unit->GetComponent<RiflemanController>()->triggerDeath);
    EXPECT_EQ(unit->tag(), "Untagged");
    ASSERT_TRUE(health->ragdollManager->pelvisRb);
    EXPECT_FALSE(health->ragdollManager->pelvisRb->isKinematic);
}

TEST_F(ContentTest, ATankShootsBackAtTheUnitThatEngagedIt) {
    TankControllerEnemy* tank = StandingTank({0, 0, 8});
    ASSERT_NE(tank, nullptr);
    tank->healthController->maxHealth = 1e9f;  // outlasts the unit
    GameObject* unit = Place("army/rifleman", {0, 0, 0});
    auto* health = unit->GetComponent<HealthController>();
    RunFor(10);
    // The test gives the tank no target; it has to be set by the unit's attack during the ten
    // seconds.
    EXPECT_EQ(tank->attackingState->shootingTarget.get(), unit->transform());
    EXPECT_LT(health->healthAmount, 1.0f);
}

// The shipped camera's walls stand where the rig, panned to a bound, actually meets them.
class CameraWallTest : public ContentTest, public ::testing::WithParamInterface<int> {};

TEST_P(CameraWallTest, ARigPannedToTheBoundMeetsThatSidesWall) {
    GameObject* camera = Place("command/battle_camera", {0, 0, 0});
    ASSERT_NE(camera, nullptr);
    auto* cam = camera->transform()->Find("Rig/Camera")->gameObject()->GetComponent<CamCam>();
    // In the index order of cam->bounds. The suite's values 0 to 3 index both, so a new wall needs
    // an entry here too.
    const char* walls[] = {"Left", "Right", "Near", "Far"};
    GameObject* wall = camera->transform()->Find(std::string("Walls/") + walls[GetParam()])->gameObject();
    Tick();
    gameManager->tutorial = false;  // level 1's tutorial holds the camera still
    const int k = GetParam();
    // Copied before the run, so that the last check can tell whether the camera overwrote its own
    // bound.
    const float bound = cam->bounds[static_cast<size_t>(k)];
    // Sides 0 and 1 replace x, sides 2 and 3 replace z, and the other coordinates stay the
    // holder's. For k = 2 the target keeps its x and takes bounds[2] as z.
    Vector3 target = cam->cameraHolder->position();
    (k < 2 ? target.x : target.z) = bound;
    cam->targetPosition = target;
    RunFor(4);
    // A wall that has been met ends up inactive, which is the sign of contact used here.
    EXPECT_FALSE(wall->activeSelf()) << walls[k] << " was never met";
    EXPECT_FLOAT_EQ(cam->bounds[static_cast<size_t>(k)], bound) << "the bound became the target's place";
}

INSTANTIATE_TEST_SUITE_P(Walls, CameraWallTest, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace battlefield_test
