// Road vehicles: driving from point to point, answering the unit that engaged them, running into
// the base, and the wreck's end.
#include <type_traits>

#include "BattlefieldFixture.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/combat/PlayerBase.h"
#include "game/enemies/BikeControllerEnemy.h"
#include "game/enemies/TankControllerEnemy.h"
#include "game/enemies/VehicleControllerEnemy.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace battlefield_test {
namespace {

// Vehicles are built by one template, so the three kinds differ only in their controller and, for
// the bike, in having no gun. Road sets the path they follow and has to come before a vehicle's
// first frame, because that is when the vehicle takes its road.
class VehicleTest : public BattlefieldTest {
protected:
    // A vehicle of type V at `position` facing +z, with a trigger body, a turret and pools.
    template <class V>
    V* MakeVehicle(Vector3 position, float speed = 5) {
        // Stays inactive until each component and reference is in place; activation at the end
        // lets the components wake to a finished vehicle.
        GameObject* go = MakeInactive("Vehicle", position);
        go->SetTag("Enemy");
        go->AddComponent<AttackingState>();
        auto* health = go->AddComponent<HealthControllerEnemy>();
        health->enemyValue = 30;
        health->maxHealth = 100;
        go->AddComponent<Rigidbody>()->isKinematic = true;
        auto* body = go->AddComponent<BoxCollider>();
        body->isTrigger = true;
        body->size = {2, 2, 3};
        auto* v = go->AddComponent<V>();
        v->speed = speed;
        v->thisCollider = body;
        v->explosionParticle = MakeInactive("Explosion", position, go);
        v->fireParticle = MakeInactive("Fire", position, go);
        // The condition is resolved at compile time, so the gun fields are never looked up on the
        // bike's class.
        if constexpr (!std::is_same_v<V, BikeControllerEnemy>) {
            GameObject* gun = Make("Gun", position + Vector3(0, 2, 0), go);
            v->gun = gun->transform();
            // The muzzle is a child of the gun, so it swings round with it.
            v->gunOutput = Make("Muzzle", position + Vector3(0, 2, 2), gun)->transform();
            v->bulletManager = MakePool<BulletManagerEnemy>("EnemyBullets", 8);
        }
        go->SetActive(true);
        return v;
    }
    GameObject* MakeSoldier(Vector3 position) { return MakeBody("Soldier", "Soldier", position); }
    // The points become children in the order given, and that is the order in which they are
    // driven. A single path is offered, so the choice of the current one has only one outcome.
    void Road(std::initializer_list<Vector3> points) {
        GameObject* road = Make("Road");
        for (Vector3 p : points) Make("P", p, road);
        gameManager->paths1 = {road->transform()};
        gameManager->SetCurrentPath1();
    }
};

TEST_F(VehicleTest, TankEngagedLateFiresOnTheFrameItsGunLinesUpAndFlashes) {
    auto* tank = MakeVehicle<TankControllerEnemy>({0, 0, 0});
    auto* flash = tank->gunOutput->gameObject()->AddComponent<ParticleSystem>();
    // With no road and no target the tank drives straight on for a second, to about z 5, and its
    // cooldown has time to run out.
    RunFor(1.0f);
    EXPECT_TRUE(tank->readyToShoot) << "the cooldown ran out on the first frame";
    tank->attackingState->SetTarget(MakeSoldier({30, 0, 5})->transform());

    // Minus one means no shot yet; the loop ends on the first shot or after 120 frames.
    int shotFrame = -1;
    // The widest possible angle, so the comparison with the frame before also holds on the first
    // pass.
    float previousAngle = 180;
    for (int frame = 0; frame < 120 && shotFrame < 0; ++frame) {
        Tick();
        // Measured after the frame, from the gun's new rotation to the direction the tank itself
        // computed in that frame.
        float angle = Quaternion::Angle(tank->gun->rotation(), Quaternion::LookRotation(tank->targetDir));
        if (Fired(*tank->bulletManager) == 0) {
            EXPECT_GE(angle, 5.0f) << "no shot while the gun is off, frame " << frame;
        } else {
            shotFrame = frame;
            EXPECT_LT(angle, 5.0f);
            EXPECT_GE(previousAngle, 5.0f) << "the shot comes on the very frame the gun lines up";
        }
        previousAngle = angle;
    }
    // Also catches the case of no shot at all, where the value is still -1.
    ASSERT_GT(shotFrame, 0) << "the gun starts 80 degrees off and must turn first";
    EXPECT_TRUE(flash->isPlaying());
    EXPECT_FALSE(tank->readyToShoot);
    // One frame's worth is already gone, so the wait is set and counted down within the same
    // frame.
    EXPECT_FLOAT_EQ(tank->shootDelta, tank->shootTime - kFrame) << "the cooldown runs from the shot's frame";
}

TEST_F(VehicleTest, CarrierFiresInItsFirstEngagedFrameWithItsGunTurnedAway) {
    auto* carrier = MakeVehicle<VehicleControllerEnemy>({0, 0, 0});
    Tick();
    // The soldier stands straight behind, the worst angle for the gun. Unlike the tank, the
    // carrier does not wait for its gun to line up.
    carrier->attackingState->SetTarget(MakeSoldier({0, 0, -30})->transform());
    Tick();
    EXPECT_EQ(Fired(*carrier->bulletManager), 1);
    Tick();
    EXPECT_EQ(Fired(*carrier->bulletManager), 1) << "then once per shootTime";
}

TEST_F(VehicleTest, AnEngagementEndsWhenTheTargetIsNoLongerASoldier) {
    auto* carrier = MakeVehicle<VehicleControllerEnemy>({0, 0, 0});
    GameObject* soldier = MakeSoldier({10, 0, 0});
    carrier->attackingState->SetTarget(soldier->transform());
    Tick();
    soldier->SetTag("Untagged");
    Tick();
    EXPECT_FALSE(carrier->attackingState->engaged);
    // The single shot comes from the frame in which the target still counted as a soldier.
    EXPECT_EQ(Fired(*carrier->bulletManager), 1);
}

TEST_F(VehicleTest, AVehicleAtTheBaseTakesOneFromItDiesPaysAndDoesNotSpin) {
    GameObject* baseObject = Make("Base", {0, 0, 6});
    baseObject->SetTag("Player");
    auto* baseVolume = baseObject->AddComponent<BoxCollider>();
    baseVolume->isTrigger = true;
    // The near face is at z 5 and the tank's nose at 1.5, so 3.5 units remain: 0.7 seconds at
    // speed 5, about 42 frames of the 60 allowed below.
    baseVolume->size = {6, 4, 2};
    auto* base = baseObject->AddComponent<PlayerBase>();
    base->maxHealth = 10;
    int coins = gameManager->coinCount;
    auto* tank = MakeVehicle<TankControllerEnemy>({0, 0, 0});
    tank->force = 0;  // keeps the wreck in place; only the spin is looked at
    // Strong enough that any spin would show, which gives the zero expected below its meaning.
    tank->torqueForce = 500;

    for (int i = 0; i < 60 && !tank->healthController->isDead; ++i) Tick();
    ASSERT_TRUE(tank->healthController->isDead);
    EXPECT_FLOAT_EQ(base->healthAmount, 1 - 1.0f / 10);
    EXPECT_EQ(gameManager->coinCount, coins + 30);
    // Attacker and wreck share one position, so there is no side to spin towards.
    EXPECT_EQ(tank->healthController->attacker.get(), tank->transform()) << "its own attacker";
    // The wreck still lies against the base meanwhile, so a second deduction would show in the
    // last check.
    RunFor(0.2f);
    EXPECT_TRUE(tank->triggerDeath);
    EXPECT_FALSE(tank->thisCollider->isTrigger) << "the wreck is solid";
    EXPECT_EQ(tank->gameObject()->tag(), "Untagged");
    EXPECT_EQ(tank->rb->angularVelocity, Vector3::zero());
    EXPECT_FLOAT_EQ(base->healthAmount, 0.9f) << "a dead vehicle ignores the base";
}

TEST_F(VehicleTest, AfterTheLevelHasStoppedTheBaseIgnoresTheContactButTheVehicleStillDies) {
    GameObject* baseObject = Make("Base", {0, 0, 4});
    baseObject->SetTag("Player");
    auto* baseVolume = baseObject->AddComponent<BoxCollider>();
    baseVolume->isTrigger = true;
    baseVolume->size = {6, 4, 2};
    auto* base = baseObject->AddComponent<PlayerBase>();
    // Set before the bike exists, so the level counts as stopped for the whole drive.
    gameManager->mainGameIsRunning = false;
    auto* bike = MakeVehicle<BikeControllerEnemy>({0, 0, 0});
    for (int i = 0; i < 60 && !bike->healthController->isDead; ++i) Tick();
    EXPECT_TRUE(bike->healthController->isDead);
    EXPECT_FLOAT_EQ(base->healthAmount, 1);
}

TEST_F(VehicleTest, AKillFromTheLeftSpinsTheWreckAboutTheAxisPointingLeft) {
    auto* bike = MakeVehicle<BikeControllerEnemy>({0, 0, 0}, 0);
    bike->torqueForce = 10;
    // Far more than the maximum health of 100, so one hit kills. The shooter's position on the
    // left decides the spin axis.
    bike->healthController->ReduceHealth(1000, Make("Shooter", {-20, 0, 0})->transform(), true);
    Tick(3);
    Vector3 spin = bike->rb->angularVelocity;
    // Only the sign matters on x, as the amount depends on mass and torque; y and z must stay
    // empty.
    EXPECT_LT(spin.x, -0.01f);
    EXPECT_NEAR(spin.y, 0, 1e-4f);
    EXPECT_NEAR(spin.z, 0, 1e-4f);
}

// MakeVehicle leaves turnSpeed alone, and the road lies off to the right so that any turning would
// show in x and in the rotation.
TEST_F(VehicleTest, WithoutTurnSpeedTheVehicleDrivesStraightAhead) {
    Road({{30, 0, 10}, {30, 0, 40}});
    auto* tank = MakeVehicle<TankControllerEnemy>({0, 0, 0});
    RunFor(1.0f);
    EXPECT_NEAR(tank->transform()->position().x, 0, 1e-4f);
    EXPECT_NEAR(tank->transform()->position().z, 5, 0.1f);
    EXPECT_EQ(tank->transform()->rotation(), Quaternion::identity());
}

// One row for each kind of vehicle: the name picks the class and also names the test, and the
// radius is the arrival distance expected of it.
struct Arrival {
    const char* vehicle;
    float radius;
};

class ArrivalTest : public VehicleTest, public ::testing::WithParamInterface<Arrival> {
protected:
    // Hides the fixture's own Make inside this class, so there it yields a vehicle. Any name other
    // than tank or carrier gives a bike.
    RoadVehicle* Make(Vector3 at) {
        std::string v = GetParam().vehicle;
        if (v == "tank") return MakeVehicle<TankControllerEnemy>(at);
        if (v == "carrier") return MakeVehicle<VehicleControllerEnemy>(at);
        return MakeVehicle<BikeControllerEnemy>(at);
    }
};

TEST_P(ArrivalTest, APointCountsAsReachedWithinTheRadiusAndTheTurnGoesToTheNextPointAFrameLater) {
    Road({{0, 0, 10}, {40, 0, 10}});
    RoadVehicle* v = Make({0, 0, 0});
    // Set before the first frame, so the vehicle never drives a step without it.
    v->turnSpeed = 2;
    Tick();  // takes the road
    int frames = 0;
    while (v->waypointIndex == 0 && frames++ < 200) Tick();
    ASSERT_EQ(v->waypointIndex, 1);
    float distance = Vector3::Distance(v->transform()->position(), Vector3(0, 0, 10));
    EXPECT_LT(distance, GetParam().radius);
    // One step is 5 / 60, about 0.083 units. For the tank the distance must therefore lie between
    // about 1.917 and 2; anything nearer would mean that an earlier frame had missed the arrival.
    EXPECT_GE(distance, GetParam().radius - 5 * kFrame - 1e-4f) << "reached on the first frame within the radius";
    EXPECT_LT(Quaternion::Angle(v->transform()->rotation(), Quaternion::identity()), 1e-3f)
        << "in the arrival frame it still turns towards the point reached, straight ahead";
    Tick();
    EXPECT_GT(v->transform()->rotation().eulerAngles().y, 0.1f) << "then towards the next point, on its right";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, ArrivalTest,
                         ::testing::Values(Arrival{"tank", 2}, Arrival{"carrier", 3}, Arrival{"bike", 3}),
                         [](const auto& info) { return std::string(info.param.vehicle); });

TEST_F(VehicleTest, PastTheLastRoadPointTheVehicleHeadsForTheBase) {
    // The only point is 2 units away, already within the bike's radius of 3, so the road is
    // finished almost at once.
    Road({{0, 0, 2}});
    GameObject* baseObject = Make("Base", {40, 0, 2});
    baseObject->AddComponent<PlayerBase>();
    auto* bike = MakeVehicle<BikeControllerEnemy>({0, 0, 0});
    bike->turnSpeed = 3;
    RunFor(2.0f);
    // An index equal to the number of points stands for a finished road; it goes no further while
    // the bike makes for the base.
    EXPECT_EQ(bike->waypointIndex, 1);
    EXPECT_GT(bike->transform()->position().x, 2.0f);
}

TEST_F(VehicleTest, VehiclesOnOneRoadReadTheVeryListTheGameManagerHolds) {
    Road({{0, 0, 10}, {0, 0, 20}});
    auto* tank = MakeVehicle<TankControllerEnemy>({0, 0, 0});
    auto* bike = MakeVehicle<BikeControllerEnemy>({2, 0, 0});
    EXPECT_TRUE(tank->points().empty()) << "no road before the first frame";
    Tick();
    // Addresses are compared, not contents: a copied list would hold equal points and still fail.
    EXPECT_EQ(&tank->points(), &gameManager->CurrentPath(0));
    EXPECT_EQ(&bike->points(), &gameManager->CurrentPath(0));
    ASSERT_EQ(tank->points().size(), 2u);
}

// Follows the wreck through its timed stages, so the order of the steps matters: each check falls
// between two events. Speed and force are zero and gravity is off, so a change in height can only
// come from the sinking.
TEST_F(VehicleTest, TheWreckBurnsCatchesFireSinksAndIsPutAwayKeepingItsRider) {
    auto* carrier = MakeVehicle<VehicleControllerEnemy>({0, 0, 0}, 0);
    carrier->force = 0;
    carrier->disappearHeight = -4;
    GameObject* rider = Make("Rider", {0, 2.5f, 0}, carrier->gameObject());
    carrier->soldier = rider->transform();
    // Kept in a local so that the renderer's material can be compared with this very object.
    auto burned = std::make_shared<Material>();
    auto* look = carrier->gameObject()->AddComponent<MeshRenderer>();
    carrier->thisRenderer.emplace_back(look);
    carrier->burnedMat = burned;
    carrier->rb->useGravity = false;

    carrier->healthController->ReduceHealth(1000, nullptr, false);
    Tick();
    // The later stages are timed from here, after the frame that followed the killing hit.
    float killedAt = Time::time();
    EXPECT_TRUE(carrier->explosionParticle->activeSelf());
    EXPECT_EQ(rider->transform()->parent(), nullptr) << "the rider stays where he was";
    EXPECT_NE(look->sharedMaterial(), burned);
    // The burned material comes within this tenth of a second, while the fire must still be off.
    RunFor(0.1f);
    EXPECT_EQ(look->sharedMaterial(), burned);
    EXPECT_FALSE(carrier->fireParticle->activeSelf());
    RunFor(0.5f);
    EXPECT_TRUE(carrier->fireParticle->activeSelf());
    // Each of the three waits may end up to a frame late on the frame grid.
    while (Time::time() < killedAt + 1.35f + 3 * kFrame) Tick();
    // Read once sinking may have begun, so the next check measures a distance covered and not an
    // absolute height.
    float y = carrier->transform()->position().y;
    EXPECT_TRUE(carrier->rb->isKinematic);
    RunFor(0.2f);
    // 0.2 seconds at 5 units a second make 1 unit, give or take one frame's step.
    EXPECT_NEAR(carrier->transform()->position().y, y - 1.0f, 5 * kFrame + 1e-3f) << "5 units per second";
    RunFor(1.0f);
    EXPECT_FALSE(carrier->gameObject()->activeSelf()) << "deactivated, not destroyed";
    // The wreck is put away within half a unit of its disappearHeight of -4, so it need not reach
    // -4 exactly.
    EXPECT_LE(carrier->transform()->position().y, -3.5f + 1e-4f);
    EXPECT_EQ(rider->transform()->position(), Vector3(0, 2.5f, 0));
}

}  // namespace
}  // namespace battlefield_test
