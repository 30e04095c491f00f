#include <cmath>
#include <string>

#include "PhysicsFixture.h"
#include "platform/math/Mathf.h"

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
    box->transform()->SetPosition({2.4f, 0, 0});  // the box's face is 1.9 from the centre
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
    BoxCollider* box = SpawnBox("Box", {1.3f, 1.3f, 0});  // nearest corner at (0.8, 0.8): 1.13 away
    Tick();
    EXPECT_EQ(log->Take(), Events{});
    box->transform()->SetPosition({1.1f, 1.1f, 0});  // corner at (0.6, 0.6): 0.85 away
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

namespace physics_test {
namespace {

// Pairs skip exact tests while their volumes are far from changing state; a slow or fast approach
// must still enter on the first step of overlap.
struct Approach {
    float start, speed;
};

std::ostream& operator<<(std::ostream& os, const Approach& a) { return os << a.start << " at " << a.speed; }

class ApproachTest : public PhysicsTest, public ::testing::WithParamInterface<Approach> {};

TEST_P(ApproachTest, EntersOnTheFirstStepOfOverlap) {
    const Approach a = GetParam();
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 2, true);
    ContactLog* log = Log(sensor);
    BoxCollider* box = SpawnBox("Box", {a.start, 0, 0});
    int expected = -1;
    for (int step = 1; step < 2000; ++step) {
        float x = a.start - a.speed * static_cast<float>(step);
        box->transform()->SetPosition({x, 0, 0});
        Tick();
        if (expected < 0 && x - 0.5f <= 2.0f) expected = step;
        if (!log->events.empty()) {
            EXPECT_EQ(step, expected);
            EXPECT_EQ(log->events.front(), "enter Box");
            return;
        }
    }
    FAIL() << "never entered";
}

INSTANTIATE_TEST_SUITE_P(Speeds, ApproachTest,
                         ::testing::Values(Approach{12, 0.013f}, Approach{12, 0.1f}, Approach{30, 0.37f},
                                           Approach{9, 1.9f}, Approach{40, 3.3f}));

float SphereBoxGap(const Vector3& c, float r, const Vector3& boxCenter, const Quaternion& rot, const Vector3& half) {
    Vector3 l = Quaternion::Inverse(rot) * (c - boxCenter);
    Vector3 q{std::clamp(l.x, -half.x, half.x), std::clamp(l.y, -half.y, half.y), std::clamp(l.z, -half.z, half.z)};
    return (l - q).magnitude() - r;
}

TEST_F(ApproachTest, TurningBarSweepsIntoTheVolumeOnTime) {
    SphereCollider* sensor = SpawnSphere("Sensor", {6, 0, 0}, 1, true);
    ContactLog* log = Log(sensor);
    BoxCollider* bar = SpawnBox("Bar", {0, 0, 0}, {10, 0.2f, 0.2f});
    bar->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Tick();
    for (int step = 1; step < 200; ++step) {
        Quaternion q = Quaternion::Euler(0, 90 - 0.7f * static_cast<float>(step), 0);
        bar->transform()->SetRotation(q);
        Tick();
        bool overlapping = SphereBoxGap({6, 0, 0}, 1, {0, 0, 0}, q, {5, 0.1f, 0.1f}) <= 0;
        ASSERT_EQ(!log->events.empty(), overlapping) << "step " << step;
        if (overlapping) {
            EXPECT_EQ(log->events.front(), "enter Bar");
            return;
        }
    }
    FAIL() << "never entered";
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

class DueTest : public PhysicsTest {};

// The order of reports within a step follows the pair list; these tests care about which come.
Events Sorted(Events e) {
    std::sort(e.begin(), e.end());
    return e;
}

// A sensor that stood still while a box came close leaves the whole margin to the box; when the
// sensor itself starts moving, it must be looked at again at once.
TEST_F(DueTest, SensorThatStoodStillEntersOnTheFirstStepOfOverlapWhenItMoves) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 2, true);
    ContactLog* log = Log(sensor);
    BoxCollider* box = SpawnBox("Box", {6, 0, 0});
    Tick();
    for (float x = 6; x > 3.2f; x -= 0.1f) {  // the box stops with its face 0.7 from the sphere
        box->transform()->SetPosition({x, 0, 0});
        Tick();
    }
    ASSERT_EQ(log->Take(), Events{});
    float face = box->transform()->position().x - 0.5f;
    for (int step = 1; step < 100; ++step) {
        float centre = 0.05f * static_cast<float>(step);
        sensor->transform()->SetPosition({centre, 0, 0});
        Tick();
        if (!log->events.empty()) {
            EXPECT_LE(face - centre, 2.0f);
            EXPECT_GT(face - (centre - 0.05f), 2.0f) << "entered a step late";
            EXPECT_EQ(log->events.front(), "enter Box");
            return;
        }
    }
    FAIL() << "never entered";
}

TEST_F(DueTest, TwoMovingTowardEachOtherEnterOnTheFirstStepOfOverlap) {
    SphereCollider* sensor = SpawnSphere("Sensor", {-10, 0, 0}, 2, true);
    ContactLog* log = Log(sensor);
    BoxCollider* box = SpawnBox("Box", {10, 0, 0});
    for (int step = 1; step < 400; ++step) {
        float s = 0.03f * static_cast<float>(step);
        sensor->transform()->SetPosition({-10 + s, 0, 0});
        box->transform()->SetPosition({10 - 2 * s, 0, 0});
        Tick();
        float gap = (10 - 2 * s - 0.5f) - (-10 + s) - 2;
        if (!log->events.empty()) {
            EXPECT_LE(gap, 0.0f);
            EXPECT_GT(gap + 0.09f, 0.0f) << "entered a step late";
            return;
        }
        ASSERT_GT(gap, 0.0f) << "overlapping without an enter report";
    }
    FAIL() << "never entered";
}

// Stay reports come every step for every overlap that a listener hears, whether or not anything
// moved, and a volume switched off and on again (even within one step) enters once more.
TEST_F(DueTest, StayEveryStepAndEnterAgainAfterASwitchOffAndOn) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    BoxCollider* still = SpawnBox("Still", {1, 0, 0});
    BoxCollider* creeping = SpawnBox("Creeping", {0, 0, 1});
    ContactLog* log = Log(sensor);
    Tick();
    EXPECT_EQ(Sorted(log->Take()), (Events{"enter Creeping", "enter Still"}));
    for (int step = 1; step <= 12; ++step) {
        creeping->transform()->SetPosition({0, 0, 1 + 0.01f * static_cast<float>(step)});
        Tick();
        EXPECT_EQ(Sorted(log->Take()), (Events{"stay Creeping", "stay Still"})) << "step " << step;
    }
    sensor->SetEnabled(false);
    sensor->SetEnabled(true);
    Tick();
    EXPECT_EQ(Sorted(log->Take()), (Events{"enter Creeping", "enter Still"}));
    still->SetEnabled(false);
    Tick();
    EXPECT_EQ(Sorted(log->Take()), (Events{"stay Creeping"}));
    still->SetEnabled(true);
    Tick();
    EXPECT_EQ(Sorted(log->Take()), (Events{"enter Still", "stay Creeping"}));
}

// A collider that goes leaves no entry behind in the grid, where a later collider in its place would
// be found in cells it never entered.
TEST_F(DueTest, CollidersThatGoLeaveNothingInTheGrid) {
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 20; ++i)  // each box inside one cell
        boxes.push_back(SpawnBox("B" + std::to_string(i), {2.0f + 4.0f * static_cast<float>(i), 0, 2}));
    Tick();
    EXPECT_EQ(world().gridEntryCount(), 20u);
    for (int i = 0; i < 20; i += 2) scene.Destroy(boxes[static_cast<size_t>(i)]->gameObject());
    for (int i = 1; i < 20; i += 4) boxes[static_cast<size_t>(i)]->SetEnabled(false);
    Tick();
    EXPECT_EQ(world().gridEntryCount(), 5u);
    for (int i = 0; i < 15; ++i) SpawnBox("C" + std::to_string(i), {2.0f + 4.0f * static_cast<float>(i), 0, 42});
    Tick();
    EXPECT_EQ(world().gridEntryCount(), 20u);
}

// Hears enters and exits but not stays, so that a pair is looked at only when its margin is used up.
class CrossingLog : public Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.gameObject()->name()); }
    void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.gameObject()->name()); }
};

// A box walks at changing speeds through a field of far more sensors than it keeps close at hand,
// some of which are switched off or destroyed on the way: every enter and exit comes in the very
// step the overlap starts or ends.
TEST_F(DueTest, BoxWalkingThroughACrowdOfSensorsCrossesEachOnTime) {
    struct Post {
        Vector3 centre;
        float radius;
        SphereCollider* sensor;
        bool inside = false;
    };
    std::vector<Post> posts;
    for (int i = 0; i < 300; ++i) {
        float radius = 1.0f + static_cast<float>((i * 7) % 11) * 0.45f;
        float side = static_cast<float>((i * 13) % 9) - 4.0f;
        Vector3 centre{-50.0f + 0.33f * static_cast<float>(i), 0, side * 0.8f};
        posts.push_back({centre, radius, SpawnSphere("S" + std::to_string(i), centre, radius, true)});
    }
    BoxCollider* box = SpawnBox("Box", {-60, 0, 0});
    auto* log = box->gameObject()->AddComponent<CrossingLog>();
    float x = -60;
    for (int step = 0; x < 60; ++step) {
        x += 0.05f + 0.25f * static_cast<float>((step * 5) % 7) / 6.0f;
        float z = 0.6f * std::sin(0.05f * static_cast<float>(step));
        box->transform()->SetPosition({x, 0, z});
        if (step == 300 || step == 420)
            for (size_t i = step == 300 ? 1 : 4; i < posts.size(); i += 5) {
                if (!posts[i].sensor) continue;
                if (step == 300)
                    posts[i].sensor->SetEnabled(false);
                else
                    scene.Destroy(posts[i].sensor->gameObject());
                posts[i].sensor = nullptr;
            }
        Tick();
        for (const std::string& e : log->events) {
            size_t i = std::stoul(e.substr(e.find('S') + 1));
            posts[i].inside = e.rfind("enter", 0) == 0;
        }
        log->events.clear();
        for (size_t i = 0; i < posts.size(); ++i) {
            Post& p = posts[i];
            if (!p.sensor) continue;
            Vector3 nearest{Mathf::Clamp(p.centre.x, x - 0.5f, x + 0.5f), 0,
                            Mathf::Clamp(p.centre.z, z - 0.5f, z + 0.5f)};
            float d = Vector3::Distance(nearest, p.centre);
            if (std::fabs(d - p.radius) < 1e-3f) continue;  // too close to the surface to call
            ASSERT_EQ(p.inside, d < p.radius) << "S" << i << " at step " << step << ", x " << x;
        }
    }
}

// When one side of a pair moves into other cells, the pairs whose cells no longer meet are dropped
// at once, and only those: a pair dropped while the cells still meet would not be found again, as
// a search looks only in newly entered cells.
struct Leaving {
    const char* name;
    bool sensorMoves;  // else the leaving box does
    Vector3 leaver;
    float dz;  // per step
    int steps;
};
class LeavingTest : public PhysicsTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingTest, DropsOnlyThePairsWhoseCellsParted) {
    SphereCollider* sensor = SpawnSphere("Sensor", {0, 0, 0}, 3, true);
    ContactLog* log = Log(sensor);
    BoxCollider* stayer = SpawnBox("Stayer", {3.7f, 0, 0});  // cells meet the sensor's, 0.2 apart
    BoxCollider* leaver = SpawnBox("Leaver", GetParam().leaver);
    Tick();
    ASSERT_EQ(world().pairCount(), 2u);
    Transform* mover = (GetParam().sensorMoves ? static_cast<Component*>(sensor) : leaver)->transform();
    for (int step = 1; step <= GetParam().steps; ++step) {
        Vector3 p = mover->position();
        mover->SetPosition({p.x, p.y, p.z + GetParam().dz});
        Tick();
    }
    EXPECT_EQ(world().pairCount(), 1u);
    EXPECT_EQ(log->Take(), Events{});
    stayer->transform()->SetPosition({2.2f, 0, -0.9f});  // into the sphere, within the cells it had
    Tick();
    EXPECT_EQ(log->Take(), Events{"enter Stayer"});
}

INSTANTIATE_TEST_SUITE_P(Sides, LeavingTest,
                         // The box leaves the cells of the sphere's corner, 1.5 from the sphere,
                         // before it has gone that far.
                         ::testing::Values(Leaving{"box_leaves", false, {3.7f, 0, 3.7f}, 0.25f, 4},
                                           Leaving{"sensor_leaves", true, {0, 0, 3.7f}, -0.25f, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
