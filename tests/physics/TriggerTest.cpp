#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using Events = std::vector<std::string>;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, EnterThenStayThenExitReachBothSides) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 2, true);
    BoxCollider* box = SpawnBox("Box", {10, 0, 0});
    ContactLog* sensorLog = Log(sensor);
    ContactLog* boxLog = Log(box);
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{});
    box->transform()->SetPosition({2.4f, 0, 0});   // the box's face is 1.9 from the centre
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{"enter Box"});
    EXPECT_EQ(boxLog->Take(), Events{"enter Sensor"});
    Tick(2);
    EXPECT_EQ(sensorLog->Take(), (Events{"stay Box", "stay Box"}));
    EXPECT_EQ(boxLog->Take(), (Events{"stay Sensor", "stay Sensor"}));
    box->transform()->SetPosition({2.6f, 0, 0});
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{"exit Box"});
    EXPECT_EQ(boxLog->Take(), Events{"exit Sensor"});
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{});
}

// Sphere against box is exact: a box corner just outside the sphere is no overlap, though the
// boxes around them overlap.
TEST_F(TriggerTest, SphereAgainstBoxIsExact) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 1, true);
    ContactLog* log = Log(sensor);
    BoxCollider* box = SpawnBox("Box", {1.3f, 1.3f, 0});   // nearest corner at (0.8, 0.8): 1.13 away
    Tick();
    EXPECT_EQ(log->Take(), Events{});
    box->transform()->SetPosition({1.1f, 1.1f, 0});      // corner at (0.6, 0.6): 0.85 away
    Tick();
    EXPECT_EQ(log->Take(), Events{"enter Box"});
}

TEST_F(TriggerTest, TriggerAgainstTriggerReportsButSolidAgainstSolidDoesNot) {
    ContactLog* a = Log(SpawnBox("A", {0, 0, 0}, {2, 2, 2}, true));
    ContactLog* b = Log(SpawnSphere("B", {1, 0, 0}, 1, true));
    ContactLog* c = Log(SpawnBox("C", {20, 0, 0}, {2, 2, 2}));
    ContactLog* d = Log(SpawnBox("D", {21, 0, 0}, {2, 2, 2}));
    Tick();
    EXPECT_EQ(a->Take(), Events{"enter B"});
    EXPECT_EQ(b->Take(), Events{"enter A"});
    EXPECT_EQ(c->Take(), Events{});
    EXPECT_EQ(d->Take(), Events{});
}

TEST_F(TriggerTest, VolumeSwitchedOnOverOthersReportsThemEnteringOnce) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    ContactLog* log = Log(sensor);
    sensor->SetEnabled(false);
    SpawnBox("Inside", {1, 0, 0});
    Tick(3);
    EXPECT_EQ(log->Take(), Events{});
    sensor->SetEnabled(true);
    EXPECT_EQ(log->Take(), Events{}) << "reports wait for the next step";
    Tick(2);
    EXPECT_EQ(log->Take(), (Events{"enter Inside", "stay Inside"}));
}

TEST_F(TriggerTest, DisablingMidOverlapDropsThePairWithoutExit) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    BoxCollider* box = SpawnBox("Box", {1, 0, 0});
    ContactLog* sensorLog = Log(sensor);
    ContactLog* boxLog = Log(box);
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{"enter Box"});
    boxLog->Take();
    box->SetEnabled(false);
    Tick(2);
    EXPECT_EQ(sensorLog->Take(), Events{});
    EXPECT_EQ(boxLog->Take(), Events{});
    box->SetEnabled(true);
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{"enter Box"});
}

TEST_F(TriggerTest, DeactivatedObjectGivesNoReportsAndReentersWhenActivated) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    BoxCollider* box = SpawnBox("Box", {1, 0, 0});
    ContactLog* sensorLog = Log(sensor);
    Tick();
    sensorLog->Take();
    box->gameObject()->SetActive(false);
    Tick(2);
    EXPECT_EQ(sensorLog->Take(), Events{});
    box->gameObject()->SetActive(true);
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{"enter Box"});
}

TEST_F(TriggerTest, DestroyedColliderLeavesAtOnceWithoutExit) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    BoxCollider* box = SpawnBox("Box", {1, 0, 0});
    ContactLog* sensorLog = Log(sensor);
    Tick();
    sensorLog->Take();
    scene.Destroy(box->gameObject());
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{});
}

TEST_F(TriggerTest, LayersThatDoNotInteractAreNeverTested) {
    PhysicsSettings::Get().layers = {"Default", "Unit", "Sensor"};
    Physics::IgnoreLayerCollision(2, 1);
    ContactLog* sensor = Log(SpawnSphere("Sensor", {0, 0, 0}, 3, true, 2));
    ContactLog* unit = Log(SpawnBox("Unit", {1, 0, 0}, {1, 1, 1}, false, 1));
    Log(SpawnBox("Other", {-1, 0, 0}, {1, 1, 1}, false, 0));
    Tick();
    EXPECT_EQ(sensor->Take(), Events{"enter Other"});
    EXPECT_EQ(unit->Take(), Events{});
    // Switching the pair back on finds the overlap at the next step.
    Physics::IgnoreLayerCollision(2, 1, false);
    Tick();
    EXPECT_EQ(sensor->Take(), (Events{"stay Other", "enter Unit"}));
}

TEST_F(TriggerTest, ReportsGoToTheColliderObjectOnlyAndSkipItsOwnBody) {
    GameObject* unit = Spawn("Unit", {0, 0, 0});
    AddBody(unit, true);
    unit->AddComponent<BoxCollider>();
    ContactLog* unitLog = unit->AddComponent<ContactLog>();
    GameObject* sensorObject = Spawn("Sensor", {0, 0, 0}, unit->transform());
    auto* sensor = sensorObject->AddComponent<SphereCollider>();
    sensor->radius = 4;
    sensor->isTrigger = true;
    ContactLog* sensorLog = sensorObject->AddComponent<ContactLog>();
    SpawnBox("Enemy", {2, 0, 0});
    Tick();
    EXPECT_EQ(sensorLog->Take(), Events{"enter Enemy"}) << "the unit's own box is part of the same body";
    EXPECT_EQ(unitLog->Take(), Events{});
}

// A sensor that locks the first enemy switches its own volume off; the second enemy that entered
// in the same step is then not reported to it, but the enemies still get theirs.
class LockingSensor : public Component {
public:
    std::vector<std::string> seen;
    void OnTriggerEnter(Collider& other) override {
        seen.push_back(other.gameObject()->name());
        GetComponent<Collider>()->SetEnabled(false);
    }
};

TEST_F(TriggerTest, ReportToAReceiverSwitchedOffByAnEarlierReportIsSkipped) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    auto* lock = sensor->gameObject()->AddComponent<LockingSensor>();
    ContactLog* first = Log(SpawnBox("First", {1, 0, 0}));
    ContactLog* second = Log(SpawnBox("Second", {-1, 0, 0}));
    Tick();
    ASSERT_EQ(lock->seen.size(), 1u);
    EXPECT_EQ(first->Take(), Events{"enter Sensor"});
    EXPECT_EQ(second->Take(), Events{"enter Sensor"});
    Tick();
    EXPECT_EQ(lock->seen.size(), 1u);
    EXPECT_EQ(first->Take(), Events{}) << "the switched-off sensor's pairs were dropped without exit";
}

TEST_F(TriggerTest, DisabledComponentsHearNothing) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    ContactLog* log = Log(sensor);
    log->SetEnabled(false);
    SpawnBox("Box", {1, 0, 0});
    Tick();
    EXPECT_EQ(log->Take(), Events{});
}

TEST_F(TriggerTest, MovingSensorFollowsItsParent) {
    GameObject* unit = Spawn("Unit", {0, 0, 0});
    GameObject* child = Spawn("Sensor", {0, 0, 0}, unit->transform());
    auto* sensor = child->AddComponent<SphereCollider>();
    sensor->isTrigger = true;
    sensor->radius = 1;
    ContactLog* log = child->AddComponent<ContactLog>();
    SpawnBox("Box", {10, 0, 0});
    Tick();
    unit->transform()->SetPosition({9, 0, 0});
    Tick();
    EXPECT_EQ(log->Take(), Events{"enter Box"});
}

}  // namespace
}  // namespace physics_test
