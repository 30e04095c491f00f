/*
 * Casts rays and overlap spheres into small scenes of colliders and checks the hits against
 * distances worked out by hand. A parameterised suite runs its cases against one fixed layout,
 * rebuilt for each case, while the later tests spawn their own objects and then move, scale,
 * reparent or destroy them between queries. Most of those queries follow a change without a step
 * in between, so they check that the query itself picks up the new pose. The screen ray test needs
 * no scene at all and checks the returned ray alone.
 */
#include "PhysicsFixture.h"
#include "platform/content/Reflection.h"
#include "platform/math/Ray.h"
#include "platform/physics/Physics.h"

namespace physics_test {
namespace {

// Layer numbers, not masks: a query selects a layer by its bit, so kEnemy (8) becomes 1 << 8 =
// 256.
constexpr int kEnemy = 8, kSensor = 9;

// One ray and the nearest hit it should give. The direction need not have unit length, but
// distance and maxDistance are in world units along the ray. When expected is null, distance and
// normal are never read.
struct RayCase {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    int mask;
    const char* expected;  // null: no hit
    float distance;
    Vector3 normal;
};

// Lets GoogleTest print the case by name on failure. It has to stay in the namespace of RayCase,
// because the lookup goes by the argument's type.
std::ostream& operator<<(std::ostream& os, const RayCase& c) { return os << c.name; }

class RaycastTest : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {
protected:
    // The base set-up comes first, since the spawns build on it. The targets lie along different
    // axes, so a ray from the origin meets just one group: the two boxes on +z with front faces at
    // 9 and 19, the sensor on +x from 4, the disabled box on -x, the capsule above and the ground
    // at y = -2. A new object placed on one of these axes can change the expected hit of existing
    // cases.
    void SetUp() override {
        PhysicsTest::SetUp();
        SpawnBox("Near", {0, 0, 10}, {2, 2, 2});
        SpawnBox("Far", {0, 0, 20}, {2, 2, 2}, false, kEnemy);
        SpawnSphere("Sensor", {5, 0, 0}, 1, true, kSensor);
        SpawnBox("Disabled", {-5, 0, 0})->SetEnabled(false);
        GameObject* cap = Spawn("Capsule", {0, 5, 0});
        auto* c = cap->AddComponent<CapsuleCollider>();
        // Direction 0 lays the capsule along x. The height includes the round caps, so it reaches
        // from x = -2 to 2, and its underside is at y = 5 - 0.5 = 4.5.
        c->direction = 0;
        c->radius = 0.5f;
        c->height = 4;
        SpawnGround(-2);
        GameObject* turned = Spawn("Turned", {0, 0, -10});
        turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        turned->AddComponent<BoxCollider>()->size = {2, 2, 2};
    }
};

TEST_P(RaycastTest, NearestHitOfTheMask) {
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, hit);
    // A miss case ends here, before the checks that read the collider, distance and normal.
    if (!c.expected) {
        EXPECT_FALSE(found) << "hit " << (found ? hit.collider->gameObject()->name() : "");
        return;
    }
    // This must be an ASSERT: the next line dereferences hit.collider, which a miss gives no
    // reason to rely on.
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // Normalising matters for directions such as (1, 0, -1), whose length is 1.414: without it the
    // expected point would lie too far along the ray.
    Vector3 point = c.origin + c.direction.normalized() * c.distance;
    EXPECT_NEAR((hit.point - point).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0.0f, 1e-4f);
}

const float kSqrt2 = 1.41421356f;

// The pairs of cases bracket a rule. The Near face at 9 is missed with a reach of 8.9 and hit with
// 9.01. A ray starting inside Near passes on to Far at 19 - 10 = 9, and with mask 1, which leaves
// out layer 8, it finds nothing. RotatedBoxFace runs 5 * sqrt(2) = 7.07 to the box centre and
// stops 1 short, at the turned face. Each name becomes part of a test name, so it must be unique
// and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(
        RayCase{"NearestOfSeveral", {0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, "Near", 9, {0, 0, -1}},
        RayCase{"MaskSkipsTheNearest", {0, 0, 0}, {0, 0, 1}, 100, 1 << kEnemy, "Far", 19, {0, 0, -1}},
        RayCase{"MaxDistanceShort", {0, 0, 0}, {0, 0, 1}, 8.9f, Physics::AllLayers, nullptr, 0, {}},
        RayCase{"MaxDistanceJustEnough", {0, 0, 0}, {0, 0, 1}, 9.01f, Physics::AllLayers, "Near", 9, {0, 0, -1}},
        RayCase{"TriggerVolumeIsHit", {0, 0, 0}, {1, 0, 0}, 100, Physics::AllLayers, "Sensor", 4, {-1, 0, 0}},
        RayCase{"MaskLeavesTheSensorOut", {0, 0, 0}, {1, 0, 0}, 100, ~(1 << kSensor), nullptr, 0, {}},
        RayCase{"DisabledColliderIsNotHit", {0, 0, 0}, {-1, 0, 0}, 100, Physics::AllLayers, nullptr, 0, {}},
        RayCase{"MeshGroundFromAbove", {3, 0, 3}, {0, -1, 0}, 100, Physics::AllLayers, "Ground", 2, {0, 1, 0}},
        RayCase{"MeshGroundFromBelow", {3, -5, 3}, {0, 1, 0}, 100, 1, "Ground", 3, {0, -1, 0}},
        RayCase{"CapsuleSide", {1, 0, 0}, {0, 1, 0}, 100, Physics::AllLayers, "Capsule", 4.5f, {0, -1, 0}},
        RayCase{"CapsuleCap", {10, 5, 0}, {-1, 0, 0}, 100, Physics::AllLayers, "Capsule", 8, {1, 0, 0}},
        RayCase{"StartingInsideSkipsThatVolume", {0, 0, 10}, {0, 0, 1}, 100, Physics::AllLayers, "Far", 9, {0, 0, -1}},
        RayCase{"StartingInsideAloneMisses", {0, 0, 10}, {0, 0, 1}, 100, 1, nullptr, 0, {}},
        RayCase{"RotatedBoxFace",
                {-5, 0, -5},
                {1, 0, -1},
                100,
                Physics::AllLayers,
                "Turned",
                5 * kSqrt2 - 1,
                {-1 / kSqrt2, 0, 1 / kSqrt2}}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

class QueryTest : public PhysicsTest {};

TEST_F(QueryTest, RaysSeeTransformsAsTheyAreNow) {
    BoxCollider* box = SpawnBox("Box", {0, 0, 10});
    Tick();
    RaycastHit hit;
    // No step follows the move, so the cast itself must see the new pose: the face is at 5 - 0.5 =
    // 4.5.
    box->transform()->SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    GameObject* parent = Spawn("Parent", {0, 0, 0});
    box->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({0, 0, 2});  // moves the box to z = 7
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-5f);
    scene.Destroy(box->gameObject());
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit)) << "destroyed leaves at once";
}

// Only the colliders under a changed transform are brought in line, however the change came: a
// move after a step, a move of an ancestor that was put under another parent since, a move
// written through the reflected field (as scripts and the inspector write it).
TEST_F(QueryTest, RaysSeeEveryChangeOfTheTransformsAboveACollider) {
    GameObject* holder = Spawn("Holder", {0, 0, 0});
    GameObject* carrier = Spawn("Carrier", {0, 0, 0});
    BoxCollider* box = SpawnBox("Box", {0, 0, 10});
    box->transform()->SetParent(holder->transform());
    SpawnBox("Other", {30, 0, 0});
    Tick(3);
    RaycastHit hit;
    // A miss gives -1, so it fails the distance checks instead of passing on a value left in hit
    // by an earlier cast.
    auto distance = [&] {
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 9.5f, 1e-5f);
    // Read after a cast, so that syncs still pending from the set-up are not counted against the
    // single move below.
    uint64_t before = world().poseSyncCount();
    box->transform()->SetPosition({0, 0, 6});
    EXPECT_NEAR(distance(), 5.5f, 1e-5f);
    EXPECT_EQ(world().poseSyncCount(), before + 1) << "only the moved collider is read again";
    holder->transform()->SetParent(carrier->transform());
    Tick();
    carrier->transform()->SetPosition({0, 0, 3});
    EXPECT_NEAR(distance(), 8.5f, 1e-5f) << "the new ancestor is watched";
    const FieldInfo* field = TypeOf<Transform>().FindField("localPosition");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->setter);
    Vector3 p{0, 0, 1};
    // Writes the field without SetPosition. The box sits 6 from the carrier, so it moves to z = 7
    // and its face to 6.5.
    field->setter(static_cast<Component*>(carrier->transform()), &p);
    EXPECT_NEAR(distance(), 6.5f, 1e-5f);
}

TEST_F(QueryTest, ScaledCollidersAreHitAtTheirScaledSize) {
    BoxCollider* box = SpawnBox("Box", {0, 0, 10});
    box->transform()->SetLocalScale({4, 4, 4});
    SphereCollider* ball = SpawnSphere("Ball", {10, 0, 0}, 0.5f);
    ball->transform()->SetLocalScale({1, 6, 2});  // a sphere takes the largest factor
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, Physics::AllLayers, hit));
    // The unit box scaled by 4 has a half size of 2, hence 10 - 2. The ball's radius becomes 0.5 *
    // 6 = 3, hence 7 below.
    EXPECT_NEAR(hit.distance, 8, 1e-5f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 7, 1e-5f);
}

TEST_F(QueryTest, OverlapSphereFindsTouchingVolumesOfTheMask) {
    SpawnBox("Touching", {2.9f, 0, 0}, {2, 2, 2});
    SpawnBox("Apart", {0, 0, 4.1f}, {2, 2, 2});
    SpawnSphere("Sensor", {-2, 0, 0}, 0.5f, true, kSensor);
    SpawnBox("Off", {0, 1, 0})->SetEnabled(false);
    std::vector<Collider*> found;
    // Touching begins at x = 1.9, inside the radius of 2, while Apart begins at z = 3.1. The names
    // are sorted before the comparison, so the test does not depend on the order of results.
    Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, found);
    std::vector<std::string> names;
    for (Collider* c : found) names.push_back(c->gameObject()->name());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Touching"}));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, found, ~(1 << kSensor)), 1);
}

TEST(ScreenPointToRayTest, CentreLooksForwardAndTheTopEdgeIsHalfTheFieldOfView) {
    Quaternion look = Quaternion::Euler(0, 90, 0);  // facing +x
    Ray centre = ScreenPointToRay({1, 2, 3}, look, 60, {1920, 1080}, {960, 540}, 0);
    EXPECT_NEAR((centre.direction - Vector3{1, 0, 0}).magnitude(), 0, 1e-5f);
    EXPECT_NEAR((centre.origin - Vector3{1, 2, 3}).magnitude(), 0, 1e-5f);
    // Pixel y grows upward: 1080 is the top edge, and half of the 60 degree vertical field gives
    // 30.
    Ray top = ScreenPointToRay({0, 0, 0}, Quaternion::identity(), 60, {1920, 1080}, {960, 1080}, 0);
    EXPECT_NEAR(Vector3::Angle(top.direction, {0, 0, 1}), 30, 1e-3f);
    EXPECT_GT(top.direction.y, 0);
    Ray right = ScreenPointToRay({0, 0, 0}, Quaternion::identity(), 60, {1920, 1080}, {1920, 540}, 1);
    EXPECT_GT(right.direction.x, 0);
    EXPECT_NEAR(right.origin.z, 1, 1e-5f) << "starts on the near plane";
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

TEST_F(PhysicsTest, MeshColliderTakesARenderMeshAndItsChanges) {
    GameObject* go = Spawn("Slab", {0, 0, 0});
    auto* collider = go->AddComponent<MeshCollider>();
    auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
    collider->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    std::vector<Vector3> raised = mesh->vertices();
    // This edits a copy; the mesh changes only with SetVertices. The cube's top then rises from
    // 0.5 to 1.5, and the collider is checked after a step.
    for (Vector3& v : raised) v.y += 1;
    mesh->SetVertices(raised);
    Tick();
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f) << "the collider follows the mesh's revision";
}

}  // namespace
}  // namespace physics_test
