// The armed jeep: its distance bands, its line of fire, its roaming and its wreck.
#include "battlefield/BattlefieldFixture.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/command/Rotator.h"
#include "game/enemies/HummerControllerEnemy.h"
#include "game/enemies/HummerSensorEnemy.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"

namespace battlefield_test {
namespace {

class HummerTest : public BattlefieldTest {
protected:
    // A jeep that stands still (speed 0) facing +z, with a gun, a muzzle and a pool to fire.
    HummerControllerEnemy* MakeJeep(Vector3 at = {}) {
        // As with the helicopter, the object stays inactive until every field is set, so that
        // waking finds a complete jeep.
        GameObject* go = MakeInactive("Jeep", at);
        go->SetTag("Enemy");
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<HealthControllerEnemy>()->maxHealth = 100;
        auto* jeep = go->AddComponent<HummerControllerEnemy>();
        jeep->turnSpeed = 2;
        jeep->gun = Make("Gun", at + Vector3(0, 2, 0), go)->transform();
        // The muzzle is a child of the gun, one unit in front of it, so it turns with the gun.
        jeep->gunOutput = Make("Muzzle", at + Vector3(0, 2, 1), jeep->gun->gameObject())->transform();
        jeep->bulletManager = pool = MakePool<BulletManagerEnemy>("Shots", 4);
        jeep->layerMask = Physics::AllLayers;
        GameObject* sensor = Make("Sensor", at, go);
        auto* sphere = sensor->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        // The sensor reaches just 1 unit, so units placed farther off do not set it off and the
        // tests can choose the target themselves with SetTarget.
        sphere->radius = 1;
        sensor->AddComponent<HummerSensorEnemy>()->enemyController = jeep;
        jeep->sensorCollider = sphere;
        go->SetActive(true);
        return jeep;
    }
    // Each MakeJeep replaces this with a new pool, so it belongs to the jeep made last.
    BulletManagerEnemy* pool = nullptr;
};

// Distance to the hunted unit -> whether the jeep still holds it, and whether it fires.
struct Band {
    float distance;
    bool holds;
    bool fires;
};

class HummerBandTest : public HummerTest, public ::testing::WithParamInterface<Band> {};

TEST_P(HummerBandTest, TheDistanceToTheUnitDecidesHoldingAndFiring) {
    const Band band = GetParam();
    HummerControllerEnemy* jeep = MakeJeep();
    GameObject* unit = MakeBody("Unit", "Soldier", {0, 0, band.distance});
    // One frame runs before the target is set, so that the jeep's own start cannot overwrite it.
    Tick();
    jeep->SetTarget(unit->transform());
    // The sensor is switched off as it would be after a real sighting. Only then does finding it
    // on again show that the jeep let go.
    jeep->sensorCollider->SetEnabled(false);
    // The gun starts 60 degrees off its rest position, so that in the band that holds without
    // firing its return to within 5 degrees can be seen.
    jeep->gun->SetLocalRotation(Quaternion::Euler(0, 60, 0));
    RunFor(0.5f);
    EXPECT_EQ(jeep->engaged, band.holds);
    EXPECT_EQ(jeep->sensorCollider->enabled(), !band.holds) << "letting go arms the sensor again";
    EXPECT_EQ(Fired(*pool) > 0, band.fires);
    if (band.holds && !band.fires) {
        EXPECT_LT(Quaternion::Angle(jeep->gun->localRotation(), Quaternion::identity()), 5) << "the gun went to rest";
    }
}

// The limits belong to the farther band: at 44.9 it fires and at 45 it only holds, at 59.9 it
// still holds and at 60 it lets go.
INSTANTIATE_TEST_SUITE_P(Bands, HummerBandTest,
                         ::testing::Values(Band{20, true, true}, Band{40, true, true}, Band{44.9f, true, true},
                                           Band{45, true, false}, Band{59.9f, true, false}, Band{60, false, false},
                                           Band{80, false, false}));

TEST_F(HummerTest, ABlockedLineOfFireStopsTheCooldownAndTheShot) {
    HummerControllerEnemy* jeep = MakeJeep();
    GameObject* unit = MakeBody("Unit", "Soldier", {0, 0, 20});
    // The box covers heights from -1 to 5 half way to the unit, right across the line from the
    // muzzle at height 2.
    GameObject* prop = Make("Prop", {0, 2, 10});
    prop->AddComponent<BoxCollider>()->size = {6, 6, 1};
    Tick();
    jeep->SetTarget(unit->transform());
    // A value between the ends makes any movement of the timer visible. It must be exactly 0.25
    // after a whole second of being blocked.
    jeep->shootDelta = 0.25f;
    RunFor(1);
    EXPECT_EQ(Fired(*pool), 0);
    EXPECT_FLOAT_EQ(jeep->shootDelta, 0.25f);

    // The target is not set again, so firing now also shows that the jeep kept it while its view
    // was blocked.
    prop->SetActive(false);
    RunFor(1);
    EXPECT_GT(Fired(*pool), 0) << "with the line clear it fires";
}

TEST_F(HummerTest, ATargetThatDiedIsLetGoAndTheSensorArmed) {
    HummerControllerEnemy* jeep = MakeJeep();
    GameObject* unit = MakeBody("Unit", "Soldier", {0, 0, 20});
    Tick();
    jeep->SetTarget(unit->transform());
    jeep->sensorCollider->SetEnabled(false);
    RunFor(0.1f);
    // The body stays where it is and only its tag changes. The jeep must notice this by itself,
    // since nothing tells it about the death.
    unit->SetTag("Untagged");
    RunFor(0.1f);
    EXPECT_FALSE(jeep->engaged);
    EXPECT_TRUE(jeep->sensorCollider->enabled());
}

// From point 0 a pick of 1 is taken as it is, and a pick of 0 moves on to 1. From point 1 a
// repeated pick moves past the end and wraps to 0.
TEST_F(HummerTest, ARepeatedPickTakesTheNextPointAndWraps) {
    // With two points a pick that repeats the current one must wrap to the other, so the jeep
    // alternates whatever the random numbers are.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Random::InitState(seed);
        GameObject* a = Make("A", {0, 0, 5});
        GameObject* b = Make("B", {0, 0, 200});
        HummerControllerEnemy* jeep = MakeJeep();
        jeep->points = {a->transform(), b->transform()};
        jeep->totalPoints = 2;
        Tick();
        // The current point is set after the first frame, in case the start has already chosen
        // one. The jeep stands 5 from A, near enough to count as there.
        jeep->currentPoint = 0;
        RunFor(0.05f);
        EXPECT_EQ(jeep->currentPoint, 1) << "seed " << seed;
        // The jeep's speed is 0, so the test carries it to within 5 of B to make it pick again.
        jeep->transform()->SetPosition({0, 0, 195});
        RunFor(0.05f);
        EXPECT_EQ(jeep->currentPoint, 0) << "seed " << seed;
        // The jeep is switched off so that it plays no part in the rounds for the following seeds.
        jeep->gameObject()->SetActive(false);
    }
}

// The jeep halts at its stopping distance and does not drive onto the point itself. If arrival
// needed a smaller distance, it would stand short of A for good and B would never be chosen.
TEST_F(HummerTest, APointWithinStoppingDistanceCountsAsReachedSoTheJeepRoamsOn) {
    GameObject* a = Make("A", {0, 0, 25});
    GameObject* b = Make("B", {0, 0, -200});
    HummerControllerEnemy* jeep = MakeJeep();
    jeep->speed = 0.1f;
    jeep->points = {a->transform(), b->transform()};
    jeep->totalPoints = 2;
    Tick();
    jeep->currentPoint = 0;
    RunFor(1);
    EXPECT_EQ(jeep->currentPoint, 1);
    EXPECT_LT(jeep->transform()->position().z, 0) << "it drives on to the next point";
}

TEST_F(HummerTest, WithoutRoamingPointsItWaitsWhereItStands) {
    HummerControllerEnemy* jeep = MakeJeep({3, 0, 4});
    // The speed is above zero, so it is the lack of points, not the jeep's usual standstill, that
    // keeps it in place.
    jeep->speed = 1;
    RunFor(1);
    EXPECT_EQ(jeep->totalPoints, 0);
    EXPECT_EQ(jeep->transform()->position(), Vector3(3, 0, 4));
}

TEST_F(HummerTest, StoppingShortOfTheUnitItStillTracksAndFires) {
    HummerControllerEnemy* jeep = MakeJeep();
    jeep->speed = 0.2f;
    // The unit at 40 lies inside this stopping distance but also under the firing limit of 45. The
    // jeep has no reason to drive, and standing still must not keep it from aiming and firing.
    jeep->stoppingDistance = 50;
    GameObject* unit = MakeBody("Unit", "Soldier", {0, 0, 40});
    Tick();
    jeep->SetTarget(unit->transform());
    RunFor(1);
    EXPECT_EQ(jeep->transform()->position(), Vector3(0, 0, 0));
    EXPECT_GT(Fired(*pool), 0);
}

TEST_F(HummerTest, TheSensorLocksTheFirstSoldierAndGoesQuiet) {
    HummerControllerEnemy* jeep = MakeJeep();
    Tick();
    // A body with another tag enters first and as close as the soldier will be, which shows that
    // the tag decides and not the distance.
    MakeBody("Enemy", "Enemy", {0, 0, 0.5f});
    Tick(3);
    EXPECT_FALSE(jeep->engaged);
    GameObject* unit = MakeBody("Unit", "Soldier", {0.5f, 0, 0});
    Tick(3);
    EXPECT_TRUE(jeep->engaged);
    EXPECT_EQ(jeep->shootingTarget.get(), unit->transform());
    EXPECT_FALSE(jeep->sensorCollider->enabled());
}

TEST_F(HummerTest, TheWreckIsThrownUpStopsItsWheelsAndStaysOnTheField) {
    HummerControllerEnemy* jeep = MakeJeep({0, 1, 0});
    jeep->force = 5;
    auto* body = jeep->gameObject()->AddComponent<BoxCollider>();
    // The living jeep's body is a trigger. On death it has to become solid, or the thrown wreck
    // would drop through the ground.
    body->isTrigger = true;
    jeep->thisCollider = body;
    GameObject* wheel = Make("Wheel", {1, 1, 1}, jeep->gameObject());
    jeep->wheelRotators = {wheel->AddComponent<Rotator>()};
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {100, 1, 100};
    Tick();
    jeep->healthController->ReduceHealth(1000, Make("Killer", {10, 0, 0})->transform(), false);
    RunFor(0.05f);
    EXPECT_TRUE(jeep->triggerDeath);
    EXPECT_FALSE(body->isTrigger);
    EXPECT_FALSE(jeep->rb->isKinematic);
    EXPECT_EQ(jeep->gameObject()->tag(), "Untagged");
    RunFor(0.1f);
    // The reference tests as empty because the rotator itself is gone, not merely paused, so
    // nothing can start the wheel again.
    EXPECT_FALSE(jeep->wheelRotators[0]) << "the wheels stop for good";
    EXPECT_GT(jeep->transform()->position().y, 1) << "thrown up";
    RunFor(5);
    EXPECT_TRUE(jeep->rb->isKinematic);
    // By now the wreck is kinematic and physics no longer moves it, which is why its position can
    // be compared exactly after five more seconds.
    Vector3 rest = jeep->transform()->position();
    RunFor(5);
    EXPECT_TRUE(jeep->gameObject()->activeSelf());
    EXPECT_EQ(jeep->transform()->position(), rest);
}

}  // namespace
}  // namespace battlefield_test
