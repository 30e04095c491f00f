// The emplacements' sensors: one enemy held while it stays inside, the next taken after it leaves.
#include "BattlefieldFixture.h"
#include "game/army/StaySensor.h"

namespace battlefield_test {
namespace {

// Just the fields an emplacement shares with its sensor.
class TestGun : public Component {
public:
    Ref<Transform> shootingTarget;
    // The two flags have different writers in the flamer's case: TestFlamer sets engaged in
    // SetTarget, while hasTarget is left to the sensor.
    bool engaged = false;
    bool hasTarget = false;
    static void Reflect(TypeBuilder<TestGun>&) {}
};

// An emplacement that takes its target through its own SetTarget, as the flame thrower does.
class TestFlamer : public TestGun {
public:
    // Lets a test tell a call to SetTarget from a sensor that writes shootingTarget directly.
    int setTargetCalls = 0;
    // Does not touch hasTarget, so finding that flag true afterwards shows that the sensor set it.
    void SetTarget(Transform* t) {
        ++setTargetCalls;
        shootingTarget = t;
        engaged = true;
    }
    static void Reflect(TypeBuilder<TestFlamer>&) {}
};

// Components are registered and added as concrete types, so each emplacement type needs its own
// class derived from the template.
class TestGunSensor : public StaySensor<TestGun> {
public:
    static void Reflect(TypeBuilder<TestGunSensor>& r) { ReflectSensor(r); }
};
class TestFlamerSensor : public StaySensor<TestFlamer> {
public:
    static void Reflect(TypeBuilder<TestFlamerSensor>& r) { ReflectSensor(r); }
};

class StaySensorTest : public BattlefieldTest {
protected:
    void SetUp() override {
        BattlefieldTest::SetUp();
        // These types exist only in this file and are registered before a test adds them to an
        // object.
        RegisterType<TestGun>("TestGun");
        RegisterType<TestFlamer>("TestFlamer");
        RegisterType<TestGunSensor>("TestGunSensor");
        RegisterType<TestFlamerSensor>("TestFlamerSensor");
    }
    // Dereferences without a check, so the enemy passed in must carry a collider.
    Collider& ColliderOf(AttackingState* e) { return *e->GetComponent<Collider>(); }
};

// The trigger callbacks are called by hand with no frame in between, so the order of arrivals and
// departures is exactly the one written here.
TEST_F(StaySensorTest, TheFirstEnemyIsHeldWhileOthersPassAndTheNextIsTakenWhenItLeaves) {
    auto* gun = Make("Gun")->AddComponent<TestGun>();
    auto* sensor = Make("Sensor")->AddComponent<TestGunSensor>();
    sensor->controller = gun;
    AttackingState* first = MakeEnemyTarget("First", {0, 0, 5});
    AttackingState* second = MakeEnemyTarget("Second", {1, 0, 5});
    sensor->OnTriggerStay(ColliderOf(first));
    // The sensor already holds a target, so this call must leave shootingTarget on the first
    // enemy.
    sensor->OnTriggerStay(ColliderOf(second));
    EXPECT_EQ(gun->shootingTarget.get(), first->transform());
    EXPECT_TRUE(gun->engaged && gun->hasTarget);
    EXPECT_FALSE(first->engaged) << "the enemy is not told";
    sensor->OnTriggerExit(ColliderOf(second));
    EXPECT_TRUE(gun->hasTarget) << "a passer-by leaving changes nothing";
    sensor->OnTriggerExit(ColliderOf(first));
    EXPECT_FALSE(gun->hasTarget);
    EXPECT_FALSE(gun->engaged);
    // Leaving only clears the flags; the next target comes from the following stay call, which a
    // physics step repeats for as long as an enemy remains inside.
    sensor->OnTriggerStay(ColliderOf(second));
    EXPECT_EQ(gun->shootingTarget.get(), second->transform());
}

TEST_F(StaySensorTest, ADeadEnemyLeavingIsNotSeenAndTheFlamerTakesItsTargetItself) {
    auto* flamer = Make("Flamer")->AddComponent<TestFlamer>();
    auto* sensor = Make("Sensor")->AddComponent<TestFlamerSensor>();
    sensor->controller = flamer;
    AttackingState* enemy = MakeEnemyTarget("Enemy", {0, 0, 5});
    sensor->OnTriggerStay(ColliderOf(enemy));
    EXPECT_EQ(flamer->setTargetCalls, 1);
    EXPECT_TRUE(flamer->hasTarget);
    // The tag changes before the exit call, as happens when an enemy dies inside the trigger. The
    // sensor then no longer takes it for an enemy and leaves hasTarget as it was.
    enemy->gameObject()->SetTag("Untagged");
    sensor->OnTriggerExit(ColliderOf(enemy));
    EXPECT_TRUE(flamer->hasTarget) << "the emplacement drops a dead target by its own tag test";
}

}  // namespace
}  // namespace battlefield_test
