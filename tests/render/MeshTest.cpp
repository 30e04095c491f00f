/*
 * Checks mesh data from three sources: the built-in primitives, arrays set by hand, and JSON
 * content files. The primitive test runs once per shape and walks the triangle list, comparing
 * winding, normals and bounds with the expected box. The hand-made meshes test normal averaging
 * and the text returned by Problem(). The content tests write files into a temporary folder, load
 * them through an AssetLibrary, and collect what its error callback receives, so a refused mesh
 * shows up both as a null result and as a message.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "platform/content/AssetLibrary.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/RenderModule.h"

namespace platform {
namespace {

// One shape by its content name, with the corners of the bounding box it must fill. PrintTo makes
// a failure show the name instead of the raw bytes of the struct.
struct PrimitiveCase {
    const char* name;
    Vector3 min, max;
    friend void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

// Every triangle faces away from the centre (the plane: up), and the normals agree.
TEST_P(Primitives, AreClosedOutwardFacingAndUnitSized) {
    PrimitiveType type;
    // type has no value until this call succeeds, so a failure must end the test before type is
    // used.
    ASSERT_TRUE(Mesh::PrimitiveFromName(GetParam().name, type));
    std::shared_ptr<Mesh> mesh = Mesh::CreatePrimitive(type);
    EXPECT_EQ("", mesh->Problem());
    ASSERT_FALSE(mesh->triangles().empty());
    EXPECT_EQ(mesh->vertices().size(), mesh->normals().size());
    EXPECT_EQ(mesh->vertices().size(), mesh->uv().size());
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    bool plane = type == PrimitiveType::Plane;
    // Three consecutive indices make one triangle, so i / 3 in the messages is the triangle's
    // number.
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        // The length of this cross product is twice the triangle's area, so zero means that
        // corners coincide or lie on one line. Its direction follows the winding.
        Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.sqrMagnitude(), 0.0f) << "degenerate triangle " << i / 3;
        // The solids are centred on the origin, so the direction from there to a triangle's
        // centroid points outwards. The plane lies at y = 0 and passes through the origin: its
        // centroids lie in its own surface, the dot product would be 0, and up is used instead.
        Vector3 out = plane ? Vector3::up() : (a + b + c) / 3.0f;
        EXPECT_GT(Vector3::Dot(face, out), 0.0f) << GetParam().name << " triangle " << i / 3 << " faces inwards";
        for (int k = 0; k < 3; ++k) {
            Vector3 n = mesh->normals()[t[i + k]];
            EXPECT_NEAR(1.0f, n.magnitude(), 1e-4f);
            // Only the sign is checked, because a smooth normal on a curved side may lean away
            // from the flat face. A positive dot product means that the two are less than 90
            // degrees apart.
            EXPECT_GT(Vector3::Dot(n, face), 0.0f) << GetParam().name << " normal against its face";
        }
    }
    Vector3 lo = mesh->boundsMin(), hi = mesh->boundsMax();
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(GetParam().min[k], lo[k], 1e-4f) << GetParam().name << " axis " << k;
        EXPECT_NEAR(GetParam().max[k], hi[k], 1e-4f) << GetParam().name << " axis " << k;
    }
}

// The last argument turns the shape's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores. The cylinder and capsule are two units high, and the
// flat plane has 0 as both its lowest and highest y.
INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(PrimitiveCase{"cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                                           PrimitiveCase{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           PrimitiveCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                                           PrimitiveCase{"plane", {-5, 0, -5}, {5, 0, 5}},
                                           PrimitiveCase{"cone", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, RecalculateNormalsAveragesTheFacesAtEachVertex) {
    // Two faces meeting at a right angle along the x axis: floor (up) and wall (facing -z).
    Mesh m;
    // Vertices 0 and 1 are the shared edge, 2 belongs to the floor alone, and 3 and 4 to the wall.
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 1, 0}});
    // For the floor triangle 0, 2, 1 the cross product is (0,0,1) x (1,0,0) = (0,1,0), which is
    // up. Both wall triangles give (0,0,-1).
    m.SetTriangles({0, 2, 1, 0, 3, 1, 1, 3, 4});
    m.RecalculateNormals();
    ASSERT_EQ(5u, m.normals().size());
    const float h = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(0.0f, Vector3::Distance({0, 1, 0}, m.normals()[2]), 1e-5f) << "floor only";
    EXPECT_NEAR(0.0f, Vector3::Distance({0, 0, -1}, m.normals()[4]), 1e-5f) << "wall only";
    // Vertex 1 is on one floor and two wall triangles of the same area each: weighted by area.
    Vector3 n1 = m.normals()[1];
    EXPECT_NEAR(1.0f, n1.magnitude(), 1e-5f);
    // The sum at vertex 1 is (0,1,0) + 2 * (0,0,-1) = (0,1,-2), about (0, 0.45, -0.89) once
    // normalised. A plain average of the two directions would make both parts equal and fail here.
    EXPECT_GT(-n1.z, n1.y) << "two wall triangles outweigh one floor triangle";
    EXPECT_NEAR(0.0f, Vector3::Distance({0, h, -h}, m.normals()[0]), 1e-5f) << "one of each";
}

TEST(Mesh, BrokenTrianglesAreReportedAndSkipped) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    m.SetTriangles({0, 2, 7});
    EXPECT_EQ("triangle index 2 is 7, outside the 3 vertices", m.Problem());
    m.RecalculateNormals();
    // The normals array must still have an entry for a vertex that no valid triangle touches.
    EXPECT_EQ(Vector3(), m.normals()[0]) << "the broken triangle adds nothing";
    // Two indices cannot form a triangle, so the length of the list is checked as well as its
    // values.
    m.SetTriangles({0, 2});
    EXPECT_NE("", m.Problem());
    // The revision must rise when the data changes, so that a holder of an older number can tell
    // that the mesh is different.
    uint64_t before = m.revision();
    m.SetUV({{0, 0}});
    EXPECT_GT(m.revision(), before);
    // The comma expression restores a valid triangle first and then asks for the problem, leaving
    // the UV count as the only thing to report. The extra parentheses keep it a single macro
    // argument.
    EXPECT_EQ("1 UVs for 3 vertices", (m.SetTriangles({0, 2, 1}), m.Problem()));
}

TEST(Mesh, AssetsAreBuiltInPrimitivesOrContentFiles) {
    RegisterRenderModule();
    TempContent content;
    content.Write("meshes/ramp.json",
                  R"({ "vertices": [[0,0,0],[0,1,1],[1,0,0]], "triangles": [0, 1, 2], "uv": [[0,0],[0,1],[1,0]] })");
    content.Write("meshes/bad.json", R"({ "vertices": [[0,0,0]], "triangles": [0, 0, 3] })");
    AssetLibrary library(content.dir());
    std::vector<std::string> errors;
    auto onError = [&](const std::string& file, const std::string& path, const std::string& message) {
        errors.push_back(file + ":" + path + ": " + message);
    };
    auto cube = std::dynamic_pointer_cast<Mesh>(library.Load("mesh", "cube", onError));
    ASSERT_NE(nullptr, cube);
    // A cube has 8 corners, but 6 faces with 4 vertices each make 24, which lets each face keep
    // its own flat normals.
    EXPECT_EQ(24, cube->vertexCount());
    EXPECT_EQ("cube", cube->name);
    auto ramp = std::dynamic_pointer_cast<Mesh>(library.Load("mesh", "ramp", onError));
    ASSERT_NE(nullptr, ramp);
    ASSERT_EQ(3u, ramp->normals().size()) << "normals are worked out when the file has none";
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(nullptr, library.Load("mesh", "bad", onError));
    EXPECT_EQ(nullptr, library.Load("mesh", "pyramid", onError));
    ASSERT_EQ(2u, errors.size());
    // The doubled colon comes from an empty path between file and message: the fault concerns the
    // mesh as a whole, not one JSON field.
    EXPECT_EQ("meshes/bad.json:: triangle index 2 is 3, outside the 1 vertices", errors[0]);
    EXPECT_NE(std::string::npos, errors[1].find("no mesh named \"pyramid\"")) << errors[1];
}

// The road's strip fades at its edges through these colours' alpha: a file whose colours do not
// match its vertices one for one is refused, not drawn with the fade in the wrong places.
TEST(Mesh, ContentFilesCarryOneColourPerVertex) {
    RegisterRenderModule();
    TempContent content;
    // The alpha values differ between vertices, so the checks below would notice a dropped fourth
    // component or a changed order.
    content.Write("meshes/strip.json", R"({ "vertices": [[0,0,0],[0,0,1],[1,0,0]], "triangles": [0, 1, 2],
                                           "colors": [[1,1,1,0],[1,1,1,1],[0.5,0.5,0.5,1]] })");
    content.Write("meshes/short.json",
                  R"({ "vertices": [[0,0,0],[0,0,1],[1,0,0]], "triangles": [0, 1, 2], "colors": [[1,1,1,0]] })");
    AssetLibrary library(content.dir());
    std::vector<std::string> errors;
    auto onError = [&](const std::string& file, const std::string&, const std::string& message) {
        errors.push_back(file + ": " + message);
    };
    auto strip = std::dynamic_pointer_cast<Mesh>(library.Load("mesh", "strip", onError));
    ASSERT_NE(nullptr, strip);
    ASSERT_EQ(3u, strip->colors().size());
    EXPECT_EQ(Color(1, 1, 1, 0), strip->colors()[0]);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1), strip->colors()[2]);
    EXPECT_TRUE(errors.empty());
    // One colour for three vertices must give no mesh at all, and exactly one error with both
    // counts.
    EXPECT_EQ(nullptr, library.Load("mesh", "short", onError));
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("meshes/short.json: 1 colours for 3 vertices", errors[0]);
}

}  // namespace
}  // namespace platform
