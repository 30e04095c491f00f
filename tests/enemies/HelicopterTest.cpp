// The enemy helicopter: take-off, hovering fire, and the fall of the wreck.
#include "battlefield/BattlefieldFixture.h"
#include "game/combat/HealthControllerEnemy.h"
#include "game/command/Rotator.h"
#include "game/enemies/HelicopterControllerEnemy.h"
#include "game/enemies/HelicopterSensorEnemy.h"
#include "platform/render/ParticleSystem.h"

namespace battlefield_test {
namespace {

class HelicopterTest : public BattlefieldTest {
protected:
    static constexpr int kGroundLayer = 3;

    // The object is built inactive and switched on as the last step, so its components wake with
    // every reference already set. The rotor, flashes, explosions and sensor are children and move
    // with it.
    HelicopterControllerEnemy* MakeHelicopter(Vector3 at = {}) {
        GameObject* go = MakeInactive("Helicopter", at);
        go->SetTag("Enemy");
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        go->AddComponent<BoxCollider>()->size = {2, 2, 4};
        go->AddComponent<HealthControllerEnemy>()->maxHealth = 100;
        auto* h = go->AddComponent<HelicopterControllerEnemy>();
        h->rb = rb;
        h->healthController = go->GetComponent<HealthControllerEnemy>();
        h->addingSpeedAmount = 600;
        h->landingSpeed = 2;
        h->chopperMoveSpeed = 1;
        h->groundMask = 1 << kGroundLayer;
        GameObject* rotor = Make("Rotor", at + Vector3(0, 2, 0), go);
        h->rotor = rotor->transform();
        h->rotorRotator = rotor->AddComponent<Rotator>();
        // The rotor's own spinning starts switched off. The controller brings it up to speed first
        // and then clears this flag, which the take-off test checks.
        h->rotorRotator->stopRotating = true;
        h->shootParticle1 = Make("Flash1", at, go)->AddComponent<ParticleSystem>();
        h->shootParticle2 = Make("Flash2", at, go)->AddComponent<ParticleSystem>();
        // The tests read isPlaying as proof of a shot, so the flashes must not start by
        // themselves.
        h->shootParticle1->playOnAwake = false;
        h->shootParticle2->playOnAwake = false;
        h->explosionParticle = Make("Explosion", at, go);
        h->explosionParticle->SetActive(false);
        h->groundExplosion = Make("GroundExplosion", at, go);
        h->groundExplosion->SetActive(false);
        GameObject* sensor = Make("Sensor", at, go);
        // The sensor gets its reach from this scale: 150 * 0.5 = 75 units with the sphere's
        // default radius. The controller's firing distance is a tenth more, 82.5.
        sensor->transform()->SetLocalScale({150, 150, 150});
        auto* sphere = sensor->AddComponent<SphereCollider>();
        sphere->isTrigger = true;
        sensor->AddComponent<HelicopterSensorEnemy>()->controller = h;
        h->sensorCollider = sphere;
        go->SetActive(true);
        return h;
    }
    // The height given is that of the upper surface; the box is 1 thick, so its centre lies half a
    // unit lower.
    GameObject* MakeGround(float y) {
        GameObject* ground = Make("Ground", {0, y - 0.5f, 0});
        ground->SetLayer(kGroundLayer);
        ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
        return ground;
    }
    // The damage is ten times the 100 health, so a single call is enough.
    void Kill(HelicopterControllerEnemy* h) {
        h->healthController->ReduceHealth(1000, Make("Killer", {0, 0, -10})->transform(), false);
    }
};

// The soldier at 40 is well inside the sensor's 75. The order matters: the target is noted and the
// sensor goes off, the rotor speeds up while the body stays at height 0, and only then does the
// climb to 70 begin.
TEST_F(HelicopterTest, ASoldierNearCallsItUpTheRotorSpinsUpAndItClimbsSeventy) {
    HelicopterControllerEnemy* h = MakeHelicopter();
    Tick();
    EXPECT_NEAR(h->shootingDis, 150 * 0.5f * 1.1f, 1e-3f);
    MakeBody("Unit", "Soldier", {0, 0, 40});
    Tick(3);
    EXPECT_TRUE(h->targetIsNear);
    EXPECT_FALSE(h->sensorCollider->enabled());
    float last = h->currentRotorSpeed;
    for (int i = 0; i < 30; ++i) {
        Tick();
        EXPECT_GT(h->currentRotorSpeed, last) << "frame " << i;
        last = h->currentRotorSpeed;
    }
    EXPECT_FLOAT_EQ(h->transform()->position().y, 0) << "no climb before the rotor is up to speed";
    RunFor(2);
    EXPECT_GE(h->currentRotorSpeed, h->maxRotorSpeed);
    EXPECT_FALSE(h->rotorRotator->stopRotating) << "the rotor now spins on its own";
    RunFor(5);
    EXPECT_TRUE(h->onAir);
    EXPECT_NEAR(h->transform()->position().y, 70, 2);
}

TEST_F(HelicopterTest, HoveringItsGunsFlashInTurnEveryFrameWithNoCooldown) {
    HelicopterControllerEnemy* h = MakeHelicopter({0, 70, 0});
    GameObject* unit = MakeBody("Unit", "Soldier", {0, 0, 10});
    Tick();
    // Setting the flag by hand skips the take-off. From 70 up to a unit 10 ahead is about 70.7,
    // within the firing distance of 82.5.
    h->onAir = true;
    h->SetTarget(unit->transform());
    bool expectSecond = true;
    for (int i = 0; i < 4; ++i) {
        // Both flashes are stopped before every tick, so whichever is playing afterwards was
        // started in that tick. The second gun comes first.
        h->shootParticle1->Stop();
        h->shootParticle2->Stop();
        Tick();
        EXPECT_EQ(h->shootParticle2->isPlaying(), expectSecond) << "burst " << i;
        EXPECT_EQ(h->shootParticle1->isPlaying(), !expectSecond) << "burst " << i;
        expectSecond = !expectSecond;
    }
}

// The unit is about 165 away, twice the firing distance. The helicopter closes in without losing
// height although its target is on the ground, and holds its fire.
TEST_F(HelicopterTest, AFarTargetIsApproachedInLevelFlight) {
    HelicopterControllerEnemy* h = MakeHelicopter({0, 70, 0});
    GameObject* unit = MakeBody("Unit", "Soldier", {0, 0, 150});
    Tick();
    h->onAir = true;
    h->SetTarget(unit->transform());
    RunFor(2);
    EXPECT_FLOAT_EQ(h->transform()->position().y, 70);
    EXPECT_GT(h->transform()->position().z, 5);
    EXPECT_FALSE(h->shootParticle2->isPlaying());
}

// Together with the next test this brackets the ground ray: 1.9 below is found, 2.1 is not. The
// wreck passes through two stages, exploded in the first frame and grounded in the following one.
TEST_F(HelicopterTest, KilledOnTheGroundItIsAWreckTheNextFrame) {
    MakeGround(-1.9f);
    HelicopterControllerEnemy* h = MakeHelicopter();
    Tick();
    Kill(h);
    Tick();
    EXPECT_TRUE(h->isExploded);
    EXPECT_FALSE(h->isGrounded);
    EXPECT_TRUE(h->explosionParticle->activeSelf());
    EXPECT_TRUE(h->rotorRotator->stopRotating);
    Tick();
    EXPECT_TRUE(h->isGrounded);
    EXPECT_TRUE(h->rb->isKinematic);
    EXPECT_TRUE(h->groundExplosion->activeSelf());
    RunFor(3.1f);
    EXPECT_FALSE(h->explosionParticle->activeSelf()) << "the air burst is put away after 3 s";
}

TEST_F(HelicopterTest, GroundFarBelowIsNotSeenUntilTheWreckFallsToIt) {
    MakeGround(-2.1f);
    HelicopterControllerEnemy* h = MakeHelicopter();
    // Without the forward push the wreck drops straight down, and the fall depends on gravity
    // alone.
    h->forwardForce = 0;
    Tick();
    Kill(h);
    Tick(2);
    EXPECT_FALSE(h->isGrounded) << "2.1 below is out of the ray's reach";
    RunFor(2);
    EXPECT_TRUE(h->isGrounded);
    // The allowance of 0.5 below the surface would catch a wreck that falls through the ground
    // before it is stopped.
    EXPECT_GT(h->transform()->position().y, -2.1f - 0.5f);
}

TEST_F(HelicopterTest, KilledDuringTheClimbItStopsClimbingAndFalls) {
    MakeGround(0);
    HelicopterControllerEnemy* h = MakeHelicopter({0, 0.1f, 0});
    h->forwardForce = 0;
    MakeBody("Unit", "Soldier", {0, 0, 40});
    RunFor(3);
    // These two conditions make sure the kill comes during the climb, already off the ground but
    // not yet at the top. Otherwise the test would pass without testing anything new.
    ASSERT_GT(h->transform()->position().y, 5);
    ASSERT_FALSE(h->onAir);
    Kill(h);
    Tick();
    // The height is taken one tick after the kill, so that the frame in which the death is handled
    // does not count.
    float top = h->transform()->position().y;
    Tick(5);
    EXPECT_LT(h->transform()->position().y, top) << "it falls instead of climbing on";
    RunFor(6);
    EXPECT_TRUE(h->isGrounded);
    EXPECT_FALSE(h->onAir);
}

TEST_F(HelicopterTest, APauseWhileFallingDoesNotPileUpThePush) {
    HelicopterControllerEnemy* h = MakeHelicopter({0, 50, 0});
    // With gravity off, the push is the only thing that changes the velocity, so the final
    // difference measures it alone.
    h->rb->useGravity = false;
    Tick();
    Kill(h);
    Tick(2);
    // The pause sets both the time scale and the fixed step to zero and then runs 60 frames. A
    // push added in each of them would be released in one burst when time goes on.
    Time::SetTimeScale(0);
    Time::SetFixedDeltaTime(0);
    Tick(60);
    Time::SetTimeScale(1);
    Time::SetFixedDeltaTime(0.02f);
    Vector3 before = h->rb->velocity;
    Tick(2);
    // The limit is the speed gained from 0.1 s of push, five fixed steps of 0.02 s. Two normal
    // ticks stay below it, while sixty saved-up pushes would not.
    EXPECT_LT((h->rb->velocity - before).magnitude(), h->forwardForce / h->rb->mass * 0.1f);
}

}  // namespace
}  // namespace battlefield_test
