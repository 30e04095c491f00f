// Pipes laid along a road: their rings, triangles, normals and the collider a ray hits.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameModule.h"
#include "game/effects/PipeGeneratorFromTransforms.h"
#include "platform/geometry/Mesh.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/runtime/Debug.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using namespace platform;

class PipeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAllModules();
    }
    // The test gets a Ref and not a raw pointer, so a point whose object is destroyed later can be
    // recognised as missing.
    Ref<Transform> Point(const Vector3& at) {
        GameObject* go = Make("Point");
        go->transform()->SetPosition(at);
        return Ref<Transform>(go->transform());
    }
    // The MeshFilter is added here because MeshOf reads the result from it. No collider is added,
    // so one found after GeneratePipe was created by that call.
    PipeGeneratorFromTransforms* Pipe(std::vector<Ref<Transform>> points) {
        auto* pipe = Spawn<PipeGeneratorFromTransforms>("Pipe");
        pipe->gameObject()->AddComponent<MeshFilter>();
        pipe->points = std::move(points);
        return pipe;
    }
    static std::shared_ptr<Mesh> MeshOf(PipeGeneratorFromTransforms* pipe) {
        return pipe->GetComponent<MeshFilter>()->sharedMesh;
    }
    // This looks through the collected log, so once a warning has been written it stays true.
    // Checks that expect silence have to run before the case that warns.
    static bool Warned() { return Debug::Contains("Not enough valid path points to generate the pipe."); }
};

// Radius and side count are the component's defaults, 0.5 and 16. Two rings of 16 give 32
// vertices, and 16 quads of two triangles give 16 * 2 * 3 = 96 indices.
TEST_F(PipeTest, TwoPointsMakeSixteenOutwardQuadsAndASolidTube) {
    PipeGeneratorFromTransforms* pipe = Pipe({Point({0, 1, 0}), Point({10, 1, 0})});
    pipe->GeneratePipe();
    std::shared_ptr<Mesh> mesh = MeshOf(pipe);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 32);
    EXPECT_EQ(mesh->triangles().size(), 96u);
    EXPECT_EQ(mesh->Problem(), "");
    for (int i = 0; i < mesh->vertexCount(); ++i) {
        Vector3 v = mesh->vertices()[static_cast<size_t>(i)];
        // The pipe runs along x at height 1, so dropping x and taking 1 from y leaves the offset
        // from its axis.
        Vector3 radial{0, v.y - 1, v.z};
        EXPECT_NEAR(radial.magnitude(), 0.5f, 1e-5f) << "vertex " << i;
        // A unit normal pointing straight out gives 0.5 against a radial of length 0.5. The limit
        // of 0.4 lets it tilt by up to about 37 degrees but fails any that faces inward.
        EXPECT_GT(Vector3::Dot(mesh->normals()[static_cast<size_t>(i)], radial), 0.4f)
            << "normal " << i << " faces out";
    }
    // The first quad of the first ring, as the rings are stitched.
    EXPECT_EQ(std::vector<int>(mesh->triangles().begin(), mesh->triangles().begin() + 6),
              (std::vector<int>{0, 16, 1, 1, 16, 17}));
    // The closing quad goes from the last vertex of a ring back to its first.
    EXPECT_EQ(std::vector<int>(mesh->triangles().begin() + 90, mesh->triangles().end()),
              (std::vector<int>{15, 31, 0, 0, 31, 16}));
    // A ring does not repeat its first vertex, so u stops at 15/16 and the closing quad returns to
    // vertex 0. Vertex 16 is the first of the second ring, where v is 1.
    EXPECT_FLOAT_EQ(mesh->uv()[15].x, 15.0f / 16.0f);
    EXPECT_FLOAT_EQ(mesh->uv()[16].y, 1.0f);

    auto* collider = pipe->GetComponent<MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->sharedMesh, mesh);
    // The collider was only created by GeneratePipe, so a frame runs before physics is asked about
    // it.
    Tick();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 10, 0}, {0, -1, 0}, 20, Physics::AllLayers, hit));
    EXPECT_EQ(hit.collider, collider);
    // The axis is at 1 and the radius is 0.5. The tube has flat sides, whose middles lie about
    // 0.01 lower, which the tolerance covers.
    EXPECT_NEAR(hit.point.y, 1.5f, 0.05f) << "the top of the tube";
}

TEST_F(PipeTest, MissingPointsAreSkippedAndTooFewWarnOnlyWhenSomeWereGiven) {
    Ref<Transform> gone = Point({5, 0, 3}), lost = Point({1, 0, 0});
    scene().Destroy(gone->gameObject());
    scene().Destroy(lost->gameObject());
    Tick();
    // The missing point lay at x = 5 between the two ends and would have bent the tube. With it
    // skipped, every vertex is 0.5 from the z axis, so x² + y² is 0.25.
    PipeGeneratorFromTransforms* straight = Pipe({Point({0, 0, 0}), gone, Point({0, 0, 10})});
    straight->GeneratePipe();
    ASSERT_NE(MeshOf(straight), nullptr);
    EXPECT_EQ(MeshOf(straight)->vertexCount(), 32) << "a straight tube between the two that are left";
    for (const Vector3& v : MeshOf(straight)->vertices()) EXPECT_NEAR(v.x * v.x + v.y * v.y, 0.25f, 1e-4f);

    PipeGeneratorFromTransforms* empty = Pipe({});
    empty->GeneratePipe();
    EXPECT_FALSE(Warned()) << "an empty list is quietly nothing";
    PipeGeneratorFromTransforms* single = Pipe({Point({0, 0, 0}), lost});
    single->GeneratePipe();
    EXPECT_TRUE(Warned());
    EXPECT_EQ(MeshOf(single), nullptr);
    EXPECT_EQ(single->GetComponent<MeshCollider>(), nullptr);
}

// The road runs along y, so a ring of normal width would show in x and z. Both are expected to be
// zero: the mesh is still built, but its rings have no width.
TEST_F(PipeTest, ARoadStraightUpCollapsesItsRingOntoThePoint) {
    std::shared_ptr<Mesh> mesh = PipeGeneratorFromTransforms::BuildTube({{0, 0, 0}, {0, 5, 0}}, 0.5f, 8);
    ASSERT_NE(mesh, nullptr);
    for (const Vector3& v : mesh->vertices()) EXPECT_NEAR(v.x * v.x + v.z * v.z, 0.0f, 1e-8f);
}

}  // namespace
}  // namespace game
