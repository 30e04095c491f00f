// Deployed foot units and their sensors: taking a target, telling the enemy, keeping it within
// reach, the cadences of each kind, and their deaths.
#include "BattlefieldFixture.h"
#include "game/army/AntitankController.h"
#include "game/army/AntitankSensor.h"
#include "game/army/FlameguyController.h"
#include "game/army/FlameguySensor.h"
#include "game/army/RiflemanController.h"
#include "game/army/RiflemanSensor.h"
#include "game/army/RocketmanController.h"
#include "game/army/RocketmanSensor.h"
#include "game/combat/HealthController.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace battlefield_test {
namespace {

// Holds both firing parameters, the trigger and the bool, so one controller serves each kind of
// unit. There are no transitions, so setting a parameter never leaves Idle, but a test can still
// read it back with GetBool.
const char* kTriggerAnimator = R"({ "parameters": [ { "name": "shoot", "type": "trigger" },
    { "name": "isShooting", "type": "bool" } ], "states": [ { "name": "Idle", "length": 1, "loop": true } ] })";

// MakeUnit wires a unit and its sensor to each other and remembers the sensor object in sensor_.
// SensorOf and Enter work through that field, so they speak to the unit made last, and a test must
// call MakeUnit before either of them.
class InfantryTest : public BattlefieldTest {
protected:
    // A unit of kind C at `position` facing +z, with a sensor of kind S `sensorScale` across.
    template <class C, class S>
    C* MakeUnit(Vector3 position, float sensorScale = 20) {
        // The unit stays inactive until its fields are filled, so nothing is enabled with a null
        // sensor, animator, gun or pool.
        GameObject* go = MakeInactive("Unit", position);
        go->SetTag("Soldier");
        go->AddComponent<Rigidbody>()->isKinematic = true;
        go->AddComponent<BoxCollider>();
        go->AddComponent<HealthController>();
        auto* animator = go->AddComponent<Animator>();
        animator->controller = Controller(kTriggerAnimator);
        GameObject* sensorObject = Make("Sensor", position, go);
        // The scale is a diameter: a sensorScale of 20 gives the sphere a world radius of 10, the
        // figure the reach is worked out from.
        sensorObject->transform()->SetLocalScale(Vector3::one() * sensorScale);
        auto* volume = sensorObject->AddComponent<SphereCollider>();
        volume->isTrigger = true;
        auto* sensor = sensorObject->AddComponent<S>();
        auto* unit = go->AddComponent<C>();
        // The two halves need each other: the sensor passes the enemies it meets to its
        // controller, and the controller switches the sensor's collider off and on.
        sensor->controller = unit;
        unit->sensorCollider = volume;
        unit->animator = animator;
        unit->gun = Make("Gun", position + Vector3(0, 1.5f, 0), go)->transform();
        // For the flame trooper this branch is discarded at compile time, so FlameguyController
        // need not have a gunOutput or a bulletManager at all.
        if constexpr (!std::is_same_v<C, FlameguyController>) {
            unit->gunOutput = Make("Muzzle", position + Vector3(0, 1.5f, 1), go)->transform();
            unit->bulletManager = MakePool<BulletManagerSoldier>("Bullets", 8);
        }
        go->SetActive(true);
        sensor_ = sensorObject;
        return unit;
    }
    template <class S>
    S* SensorOf() {
        // S must be the sensor kind given to the last MakeUnit, since the lookup is by type on
        // that unit's sensor object.
        return sensor_->GetComponent<S>();
    }
    // Reports `enemy` as walking into the unit's sensor volume.
    template <class S>
    void Enter(AttackingState* enemy) {
        // Calls the handler directly instead of waiting for a physics step, so a test chooses the
        // order in which enemies arrive and can report one that stands outside the volume or meets
        // a disabled collider.
        SensorOf<S>()->OnTriggerEnter(*enemy->GetComponent<Collider>());
    }
    GameObject* sensor_ = nullptr;
};

TEST_F(InfantryTest, TheReachIsThirteenTenthsOfTheSensorRadius) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0}, 20);
    Tick();
    // The sphere's radius is 20 * 0.5 = 10, and 10 * 1.3 gives a reach of 13. The reach goes past
    // the sensor, so an enemy taken at its edge is not lost at the next step back.
    EXPECT_FLOAT_EQ(rifleman->shootingRange, 20 * 0.5f * 1.3f);
}

TEST_F(InfantryTest, ARiflemanSensorKeepsItsFirstEnemyAndTellsOnlyThatOne) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0});
    AttackingState* first = MakeEnemyTarget("First", {0, 0, 8});
    AttackingState* second = MakeEnemyTarget("Second", {2, 0, 8});
    Enter<RiflemanSensor>(first);
    EXPECT_EQ(rifleman->shootingTarget.get(), first->transform());
    EXPECT_TRUE(rifleman->engaged);
    EXPECT_FALSE(rifleman->sensorCollider->enabled()) << "the volume goes quiet";
    EXPECT_TRUE(first->engaged);
    EXPECT_EQ(first->shootingTarget.get(), rifleman->transform());
    // The handler is called although the collider is already off, so this shows that the sensor
    // itself turns a second enemy away and does not lean on the disabled volume.
    Enter<RiflemanSensor>(second);
    EXPECT_EQ(rifleman->shootingTarget.get(), first->transform());
    EXPECT_FALSE(second->engaged);
}

// Runs one test body for each kind whose sensor lets a newcomer take over. The rifleman is not
// among them, because his sensor keeps its first enemy.
template <class Kind>
class SwitchingSensorTest : public InfantryTest {};
// A typed test receives a single type, so this bundles a controller with the sensor that belongs
// to it.
template <class C, class S>
struct UnitKind {
    using Controller = C;
    using Sensor = S;
};
using SwitchingKinds =
    ::testing::Types<UnitKind<RocketmanController, RocketmanSensor>, UnitKind<FlameguyController, FlameguySensor>,
                     UnitKind<AntitankController, AntitankSensor>>;
TYPED_TEST_SUITE(SwitchingSensorTest, SwitchingKinds);

// The fixture is a dependent base here, so inherited members need "this->", and the member
// templates also need the "template" keyword to parse.
TYPED_TEST(SwitchingSensorTest, ANewEnemyReplacesTheTargetAndIsToldToFightBack) {
    auto* unit = this->template MakeUnit<typename TypeParam::Controller, typename TypeParam::Sensor>({0, 0, 0});
    AttackingState* first = this->MakeEnemyTarget("First", {0, 0, 8});
    AttackingState* second = this->MakeEnemyTarget("Second", {2, 0, 8});
    this->template Enter<typename TypeParam::Sensor>(first);
    // Reported while the first enemy is still alive and in reach, so the change of target comes
    // from the new arrival alone and not from losing the old one.
    this->template Enter<typename TypeParam::Sensor>(second);
    EXPECT_EQ(unit->shootingTarget.get(), second->transform());
    EXPECT_TRUE(second->engaged);
    EXPECT_EQ(second->shootingTarget.get(), unit->transform());
}

TEST_F(InfantryTest, FriendsAndTheDeadWalkThroughASensorUnnoticed) {
    auto* rocketman = MakeUnit<RocketmanController, RocketmanSensor>({0, 0, 0});
    GameObject* friendBody = MakeBody("Friend", "Soldier", {0, 0, 4});
    AttackingState* dead = MakeEnemyTarget("Dead", {0, 0, 6});
    // Death is shown to the sensor by the tag alone: the target's health is not touched, only its
    // enemy tag is taken away.
    dead->gameObject()->SetTag("Untagged");
    SensorOf<RocketmanSensor>()->OnTriggerEnter(*friendBody->GetComponent<Collider>());
    Enter<RocketmanSensor>(dead);
    EXPECT_FALSE(rocketman->engaged);
    EXPECT_FALSE(dead->engaged);
    // A volume still enabled means that nobody was taken, since taking a target is what switches a
    // sensor off.
    EXPECT_TRUE(rocketman->sensorCollider->enabled());
}

TEST_F(InfantryTest, ARiflemanFiresPointThreeSecondsAfterEngagingThenEveryShootTime) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0});
    rifleman->damage = 35;
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, 8});   // aim point straight ahead
    while (!rifleman->shootingStarted && Time::time() < 1) Tick();  // the sensor hands it over
    // The wait above gives up after one second. Stopping here when no target was taken keeps the
    // timings below from being measured from a meaningless start.
    ASSERT_EQ(rifleman->shootingTarget.get(), enemy->transform());
    float engagedAt = Time::time();  // the first in-range frame
    while (Fired(*rifleman->bulletManager) == 0 && Time::time() < engagedAt + 1) Tick();
    // The delay is counted in whole frames and engagedAt is itself read at the end of a frame, so
    // the shot may fall up to a frame and a half from 0.3 s.
    EXPECT_NEAR(Time::time() - engagedAt, 0.3f, 1.5f * kFrame);
    EXPECT_TRUE(rifleman->animator->GetBool("isShooting"));
    float firstShot = Time::time();
    while (Fired(*rifleman->bulletManager) == 1 && Time::time() < firstShot + 6) Tick();
    // The test leaves shootTime alone, so 4 s is the rifleman's own default. The wait runs for up
    // to 6 s, so a late second shot shows up as a wrong interval.
    EXPECT_NEAR(Time::time() - firstShot, 4.0f, kFrame + 1e-4f);
}

TEST_F(InfantryTest, ARiflemanThatTurnsLongerThanTheFirstDelayFiresOnTheFrameItFacesTheTarget) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0});
    // The unit faces +z and the enemy stands at -z, so he has half a circle to turn, which takes
    // longer than the first delay of 0.3 s.
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, -8});  // right behind him
    Tick();
    rifleman->SetTarget(enemy->transform());
    float previous = 180;
    // Each frame must explain itself. Without a shot, either he is still 5 degrees or more off or
    // the delay has not run out. With a shot, the frame before must have been 5 degrees or more
    // off, so no facing frame was wasted. The 240 frames only bound the loop.
    for (int i = 0; i < 240 && Fired(*rifleman->bulletManager) == 0; ++i) {
        Tick();
        float angle =
            Quaternion::Angle(rifleman->transform()->rotation(), Quaternion::LookRotation(rifleman->targetDir));
        if (Fired(*rifleman->bulletManager) == 0)
            EXPECT_TRUE(angle >= 5 || rifleman->shootDelta >= 0);
        else
            EXPECT_GE(previous, 5.0f) << "fired on the first facing frame, the delay long gone";
        // Kept for the next pass, where the frame of the shot is judged by the angle of the frame
        // before it.
        previous = angle;
    }
    // Also catches a loop that ran out without any shot, in which case the check on the firing
    // frame was never reached.
    EXPECT_EQ(Fired(*rifleman->bulletManager), 1);
}

TEST_F(InfantryTest, ATargetAtExactlyTheReachIsKeptAndJustBeyondItIsDroppedAndTold) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0}, 20);
    // Unit and enemy are both at height 0, so the distance is exactly 13 and tests the boundary
    // itself.
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, 0, 13});
    Tick();
    ASSERT_FLOAT_EQ(rifleman->shootingRange, 13);
    // At 13 the enemy's centre lies outside the sensor's radius of 10, so its entry is reported by
    // hand.
    Enter<RiflemanSensor>(enemy);
    Tick(3);
    EXPECT_TRUE(rifleman->engaged) << "13 is not beyond a reach of 13";
    EXPECT_TRUE(rifleman->shootingStarted);
    // One hundredth past the reach is enough, so the comparison is strict: 13 is kept and 13.01 is
    // dropped on the next frame. Dropping undoes the whole engagement on both sides, and the
    // rearmed sensor can then find someone else.
    enemy->transform()->SetPosition({0, 0, 13.01f});
    Tick();
    EXPECT_FALSE(rifleman->engaged);
    EXPECT_FALSE(enemy->engaged) << "told to stop fighting this unit";
    EXPECT_TRUE(rifleman->sensorCollider->enabled()) << "the sensor is armed again";
    EXPECT_FALSE(rifleman->shootingStarted);
    EXPECT_FALSE(rifleman->animator->GetBool("isShooting"));
}

TEST_F(InfantryTest, TheSensorArmedAgainTakesTheNextEnemyInside) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0}, 20);
    AttackingState* leaving = MakeEnemyTarget("Leaving", {0, 0, 8});
    AttackingState* waiting = MakeEnemyTarget("Waiting", {3, 0, 6});
    Tick(2);
    ASSERT_TRUE(rifleman->engaged);
    // Both enemies are inside from the start, and which one physics reports first is not fixed, so
    // the test asks the unit whom it took and names the other from that.
    AttackingState* taken = rifleman->shootingTarget.get() == leaving->transform() ? leaving : waiting;
    AttackingState* other = taken == leaving ? waiting : leaving;
    // 40 is far beyond the reach of 13, so the taken enemy is dropped. The other one never moves,
    // so its entry has to come from the volume being switched on again around it.
    taken->transform()->SetPosition({0, 0, 40});
    Tick(3);
    EXPECT_EQ(rifleman->shootingTarget.get(), other->transform());
    EXPECT_TRUE(other->engaged);
}

TEST_F(InfantryTest, AFlameTrooperDropsADeadTargetInOneFrameAndPutsOutItsFlameInTheNext) {
    auto* flameguy = MakeUnit<FlameguyController, FlameguySensor>({0, 0, 0});
    auto* flame = flameguy->gun->gameObject()->AddComponent<ParticleSystem>();
    flameguy->flameParticle = flame;
    flameguy->damager = MakeInactive("Flame");
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, 5});
    Tick();
    flameguy->SetTarget(enemy->transform());
    Tick();
    EXPECT_TRUE(flameguy->flameIsOn);
    EXPECT_TRUE(flame->isPlaying());
    EXPECT_TRUE(flameguy->damager->activeSelf()) << "the first burst on the first facing frame";
    // Losing the enemy tag is what counts as death here. The next frame drops the target, and the
    // frame after that finds no target and puts the flame out.
    enemy->gameObject()->SetTag("Untagged");
    Tick();
    EXPECT_FALSE(flameguy->engaged);
    EXPECT_TRUE(flameguy->flameIsOn) << "the flame goes out a frame later";
    Tick();
    EXPECT_FALSE(flameguy->flameIsOn);
    EXPECT_FALSE(flame->isPlaying());
    EXPECT_FALSE(flameguy->animator->GetBool("isShooting"));
}

TEST_F(InfantryTest, AFlameTrooperDoesNotCountDownWhileStillTurning) {
    auto* flameguy = MakeUnit<FlameguyController, FlameguySensor>({0, 0, 0});
    flameguy->damager = MakeInactive("Flame");
    // One second is left on the clock, so even a single frame of counting down would show as a
    // value below 1.
    flameguy->shootDelta = 1;
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, -5});
    Tick();
    flameguy->SetTarget(enemy->transform());
    // Five frames are too few to turn half a circle, so the trooper is still turning at the check.
    // This differs from the rifleman, whose first delay runs on while he turns.
    Tick(5);
    EXPECT_FLOAT_EQ(flameguy->shootDelta, 1);
    EXPECT_FALSE(flameguy->flameIsOn);
}

TEST_F(InfantryTest, AnIdleRocketTrooperStartsItsAnimationAsSoonAsItFacesANewTarget) {
    auto* rocketman = MakeUnit<RocketmanController, RocketmanSensor>({0, 0, 0});
    RunFor(5.0f);
    EXPECT_TRUE(rocketman->readyToShoot);
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, 8});
    rocketman->SetTarget(enemy->transform());
    Tick();
    EXPECT_FALSE(rocketman->readyToShoot);
    // The same frame starts the reload and already takes its own time off it, hence shootTime less
    // one frame.
    EXPECT_FLOAT_EQ(rocketman->shootDelta, rocketman->shootTime - kFrame) << "reloading from the same frame";
    EXPECT_EQ(Fired(*rocketman->bulletManager), 0) << "the animation fires the rocket";
    // The animator of MakeUnit has no firing state and no events, so the test calls what the event
    // would call.
    rocketman->Shoot();
    EXPECT_EQ(Fired(*rocketman->bulletManager), 1);
}

TEST_F(InfantryTest, TheRocketLeavesAtTheFiringAnimationsEvent) {
    auto* antitank = MakeUnit<AntitankController, AntitankSensor>({0, 0, 0});
    // Replaces the plain controller with one whose trigger leads from Idle into a Fire state that
    // calls Shoot through an event.
    antitank->animator->controller = Controller(R"({ "parameters": [ { "name": "shoot", "type": "trigger" } ],
        "states": [ { "name": "Idle", "length": 1, "loop": true },
                    { "name": "Fire", "length": 0.5, "events": [ { "time": 0.2, "method": "Shoot" } ] } ],
        "transitions": [ { "from": "Idle", "to": "Fire", "conditions": [ { "parameter": "shoot" } ] },
                         { "from": "Fire", "to": "Idle", "exitTime": 1 } ] })");
    // The unit was already activated with the first controller, so it is switched off and on again
    // to start with the new one.
    antitank->gameObject()->SetActive(false);
    antitank->gameObject()->SetActive(true);
    auto* muzzle = antitank->gunOutput->gameObject()->AddComponent<ParticleSystem>();
    antitank->shootParticle = muzzle;
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, 8});
    Tick();
    antitank->SetTarget(enemy->transform());
    Tick();
    // The trigger is set by now, but the event lies further into the Fire state, so no rocket may
    // be out yet.
    EXPECT_EQ(Fired(*antitank->bulletManager), 0);
    RunFor(0.4f);
    EXPECT_EQ(Fired(*antitank->bulletManager), 1);
    EXPECT_TRUE(muzzle->isPlaying());
}

TEST_F(InfantryTest, AKilledAntitankUnitSpinsAwayFromTheBlastBurnsAndSinks) {
    auto* antitank = MakeUnit<AntitankController, AntitankSensor>({0, 0, 0});
    // With no push and no gravity, the spin comes from torqueForce alone and can be checked by
    // itself.
    antitank->force = 0;
    antitank->torqueForce = 10;
    antitank->disappearHeight = -3;
    antitank->rb->useGravity = false;
    antitank->explosionParticle = MakeInactive("Explosion");
    antitank->fireParticle = MakeInactive("Fire");
    auto burned = std::make_shared<Material>();
    auto* look = antitank->gameObject()->AddComponent<MeshRenderer>();
    antitank->thisRenderer.emplace_back(look);
    // The test keeps its own pointer to this material, so the later check can compare identity
    // with what the renderer holds.
    antitank->burnedMat = burned;
    Tick();
    antitank->healthController->ReduceHealth(100000, Make("Blast", {-5, 0, 0})->transform(), true);
    Tick();
    // Read after the frame that handles the death, so the later stages are timed from that frame.
    float diedAt = Time::time();
    EXPECT_TRUE(antitank->triggerDeath);
    EXPECT_FALSE(antitank->thisCollider->enabled());
    EXPECT_TRUE(antitank->explosionParticle->activeSelf());
    // The torque shows in the angular velocity only after physics has stepped.
    Tick(2);
    EXPECT_LT(antitank->rb->angularVelocity.x, -0.01f) << "about the axis pointing left";
    // The stages come one after another: the burned material by about 0.1 s, the fire about half a
    // second later, and the body turned kinematic by 1.35 s. The extra frames allow for each delay
    // ending on a frame boundary.
    RunFor(0.1f + kFrame);
    EXPECT_EQ(look->sharedMaterial(), burned);
    RunFor(0.5f + kFrame);
    EXPECT_TRUE(antitank->fireParticle->activeSelf());
    while (Time::time() < diedAt + 1.35f + 3 * kFrame) Tick();
    // Once kinematic, the body is no longer moved by forces. It is switched off within the next
    // second, with disappearHeight set to -3.
    EXPECT_TRUE(antitank->rb->isKinematic);
    RunFor(1.0f);
    EXPECT_FALSE(antitank->gameObject()->activeSelf());
}

TEST_F(InfantryTest, ADeadRiflemanReactsOnceAndFightsNoMore) {
    auto* rifleman = MakeUnit<RiflemanController, RiflemanSensor>({0, 0, 0});
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, -1, 8});
    Tick();
    rifleman->SetTarget(enemy->transform());
    rifleman->healthController->ReduceHealth(100000, enemy->transform(), false);
    // A second is well past the first-shot delay of 0.3 s, so a rifleman still fighting would have
    // fired at the target he was given before he died.
    RunFor(1.0f);
    EXPECT_TRUE(rifleman->triggerDeath);
    EXPECT_FALSE(rifleman->thisCollider->enabled());
    EXPECT_EQ(Fired(*rifleman->bulletManager), 0);
}

}  // namespace
}  // namespace battlefield_test
