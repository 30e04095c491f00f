/*
 * Follows a small glTF model from file to scene. It is first loaded as an asset, where its
 * hierarchy, colours and change of handedness are checked. Then prefabs name it in their "model"
 * field, and the tests see how its nodes merge with the children that the prefab lists itself. The
 * last tests feed in broken models and unmatched parts and read the errors that the
 * ContentDatabase gathers. The fixture writes the shared model and materials before each test, and
 * a test adds its own prefabs before asking for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentTestSupport.h"
#include "platform/content/AssetLibrary.h"
#include "platform/geometry/Mesh.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/RenderModule.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// A right-handed glTF file: "Body" at (1, 2, 3) turned 90 degrees about y, carrying one triangle
// painted red, green and half-transparent blue, with an empty child "Hat" that holds "Brim",
// which shares Body's mesh. The buffer: 3 positions, 3 float colours, 3 indices.
std::string TinyGltf(const std::string& bodyName = "Body") {
    // The three views follow one another: 3 positions x 3 floats x 4 bytes = 36, 3 colours x 4
    // floats x 4 bytes = 48 from offset 36, and 3 two-byte indices = 6 from offset 84. They end at
    // byte 90 of 92. Changing a count or type means changing the offsets after it too. The body's
    // name is spliced in between two raw strings, so it must not need JSON escaping.
    return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [
    {"name": ")" +
           bodyName + R"(", "translation": [1, 2, 3], "rotation": [0, 0.70710678, 0, 0.70710678],
     "mesh": 0, "children": [1]},
    {"name": "Hat", "scale": [2, 2, 2], "children": [2]},
    {"name": "Brim", "translation": [0, 0.5, 0], "mesh": 0}
  ],
  "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0, "COLOR_0": 1}, "indices": 2, "material": 0}]}],
  "materials": [{"name": "painted"}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC4"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}
  ],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 48},
    {"buffer": 0, "byteOffset": 84, "byteLength": 6}
  ],
  "buffers": [{"byteLength": 92, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAACAPwAAAAAAAAAAAACAPwAAAAAAAIA/AAAAAAAAgD8AAAAAAAAAAAAAgD8AAAA/AAABAAIAAAA="}]
})";
}

// Gives each test a fresh temporary content folder holding the model "tiny" and two materials.
// "painted" has the same name as the model's own material slot, while "team" stands for a material
// chosen by the content.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Types are registered before any content is loaded, since prefabs and assets refer to
        // them by name.
        RegisterRenderModule();
        RegisterContentTestTypes();
        content.Write("models/tiny.gltf", TinyGltf());
        content.Write("materials/painted.json", R"({ "shader": "Standard", "keywords": ["_VERTEX_COLORS"] })");
        content.Write("materials/team.json", R"({ "shader": "Standard", "color": "#2f6fd6" })");
    }
    // Flattens each error to "file:jsonPath: message", so a test can check the start for the file
    // at fault and search the rest for the reason.
    std::vector<std::string> Errors(const ContentErrors& list) {
        std::vector<std::string> out;
        for (const ContentError& e : list) out.push_back(e.file + ":" + e.jsonPath + ": " + e.message);
        return out;
    }
    TempContent content;
};

TEST_F(ModelTest, LoadsTheHierarchyAndColoursIntoTheLeftHandedSpace) {
    AssetLibrary library(content.dir());
    std::vector<std::string> errors;
    // The cast gives null both when loading fails and when the asset is of another type. The
    // assertion below therefore covers both and prints the first error if there is one.
    auto model = std::dynamic_pointer_cast<Model>(
        library.Load("model", "tiny", [&](const std::string& f, const std::string& p, const std::string& m) {
            errors.push_back(f + ":" + p + ": " + m);
        }));
    ASSERT_NE(nullptr, model) << (errors.empty() ? "" : errors[0]);
    ASSERT_EQ(1u, model->roots.size());
    const ModelNode* body = model->Find("Body");
    const ModelNode* brim = model->Find("Body/Hat/Brim");
    ASSERT_NE(nullptr, body);
    ASSERT_NE(nullptr, brim);
    // Find follows the path one level at a time: Brim lies under Hat, so leaving Hat out finds
    // nothing.
    EXPECT_EQ(nullptr, model->Find("Body/Brim"));
    EXPECT_EQ(nullptr, model->Find("Body/Hat")->mesh);
    EXPECT_EQ(Vector3(2, 2, 2), model->Find("Body/Hat")->scale);
    EXPECT_EQ("painted", body->material);
    EXPECT_EQ(body->mesh, brim->mesh) << "a mesh used by two nodes is built once";

    // x mirrored: the position and the vertices; the turn about y goes the other way.
    EXPECT_EQ(Vector3(-1, 2, 3), body->position);
    EXPECT_NEAR(-0.70710678f, body->rotation.y, 1e-6f);
    EXPECT_NEAR(0.70710678f, body->rotation.w, 1e-6f);
    // The sign of the quaternion alone could mislead, so the turn is also applied to a vector.
    // Minus 90 degrees about y takes (1,0,0) to (0,0,1).
    Vector3 turned = body->rotation * Vector3(1, 0, 0);
    EXPECT_NEAR(1.0f, turned.z, 1e-5f) << "glTF's +90 about y takes its +x to -z, which is the engine's +x to +z";

    const Mesh& mesh = *body->mesh;
    ASSERT_EQ(3, mesh.vertexCount());
    EXPECT_EQ(Vector3(-1, 0, 0), mesh.vertices()[1]);
    EXPECT_EQ((std::vector<int>{0, 2, 1}), mesh.triangles()) << "the mirror reverses the winding";
    // The corners are fetched through the index list, so mirrored positions and reversed winding
    // are tested together. Doing only one of the two would turn this normal to -z.
    Vector3 face = Vector3::Cross(mesh.vertices()[mesh.triangles()[1]] - mesh.vertices()[mesh.triangles()[0]],
                                  mesh.vertices()[mesh.triangles()[2]] - mesh.vertices()[mesh.triangles()[0]]);
    EXPECT_GT(face.z, 0.0f) << "glTF's front (+z) stays the front: Cross(b - a, c - a) points out";
    ASSERT_EQ(3u, mesh.colors().size());
    EXPECT_EQ(Color(1, 0, 0, 1), mesh.colors()[0]);
    EXPECT_EQ(Color(0, 0, 1, 0.5f), mesh.colors()[2]);
    // The file supplies only positions and colours, so these normals were computed while loading.
    EXPECT_EQ(3u, mesh.normals().size());
    // The name joins the model and the path of the first node that uses the mesh. The glTF mesh's
    // own name, "tri", plays no part.
    EXPECT_EQ("tiny#Body", mesh.name);

    // Brim's path must lead to the same object, although the shared mesh carries Body's name.
    auto byName = std::dynamic_pointer_cast<Mesh>(library.Load("mesh", "tiny#Body/Hat/Brim", nullptr));
    EXPECT_EQ(body->mesh, byName) << "a node's mesh is an asset of its own";
    EXPECT_TRUE(errors.empty());
}

TEST_F(ModelTest, AnObjectsModelFieldDressesItsChildrenAndAddsTheMissingOnes) {
    // Body is already listed here with a placeholder cube, its own pose and its own material,
    // while Hat and Brim exist only in the model. The Linker points at Brim, a part that this file
    // never declares.
    content.Write("prefabs/soldier.json", R"({
      "name": "Soldier", "model": "model:tiny",
      "components": [{"type": "Linker", "target": "@Body/Hat/Brim"}],
      "children": [{"name": "Body", "position": [0, 5, 0],
                    "components": [{"type": "MeshFilter", "sharedMesh": "mesh:cube"},
                                   {"type": "MeshRenderer", "sharedMaterials": ["material:team"]}]}]
    })");
    ContentDatabase db(content.dir());
    GameObject* soldier = db.Prefab("soldier");
    ASSERT_NE(nullptr, soldier) << (db.errors().empty() ? "" : Errors(db.errors())[0]);
    Transform* body = soldier->transform()->Find("Body");
    ASSERT_NE(nullptr, body);
    // Nodes are matched to children by name. Without that match the soldier would have two
    // children called Body.
    EXPECT_EQ(1, soldier->transform()->childCount()) << "the model's Body is the prefab's Body";
    EXPECT_EQ(Vector3(0, 5, 0), body->localPosition()) << "the content's pose wins over the model's";
    // The mesh is the one thing the model overrides on an existing part: the cube gives way to the
    // model's triangle, while pose and material stay as written.
    EXPECT_EQ("tiny#Body", body->GetComponent<MeshFilter>()->sharedMesh->name);
    EXPECT_EQ("team", body->GetComponent<MeshRenderer>()->sharedMaterial()->name) << "the content's material stays";

    Transform* brim = soldier->transform()->Find("Body/Hat/Brim");
    ASSERT_NE(nullptr, brim);
    EXPECT_EQ(Vector3(2, 2, 2), body->Find("Hat")->localScale());
    EXPECT_EQ(Vector3(0, 0.5f, 0), brim->localPosition());
    EXPECT_EQ(nullptr, body->Find("Hat")->GetComponent<MeshRenderer>()) << "an empty node draws nothing";
    auto* renderer = brim->GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ("painted", renderer->sharedMaterial()->name) << "a new part is drawn with its material slot";
    // This holds only if references are resolved after the model's missing parts have been added.
    EXPECT_EQ(brim->gameObject(), soldier->GetComponent<Linker>()->target.get())
        << "references in the file see the parts the model made";

    // A clone must include the parts that came from the model, and it must point at the same mesh
    // asset instead of a copy.
    Scene scene("battle");
    GameObject* copy = scene.Instantiate(*soldier);
    ASSERT_NE(nullptr, copy->transform()->Find("Body/Hat/Brim"));
    EXPECT_EQ(renderer->gameObject()->GetComponent<MeshFilter>()->sharedMesh,
              copy->transform()->Find("Body/Hat/Brim")->GetComponent<MeshFilter>()->sharedMesh);
}

TEST_F(ModelTest, ATopNodeNamedAsTheObjectIsTheObject) {
    // The top node now has the same name as the prefab's root object, so it should merge into that
    // object and not become a child of it.
    content.Write("models/self.gltf", TinyGltf("Base"));
    content.Write("prefabs/base.json", R"({"name": "Base", "model": "model:self", "scale": [6, 3, 4]})");
    ContentDatabase db(content.dir());
    GameObject* base = db.Prefab("base");
    ASSERT_NE(nullptr, base);
    EXPECT_EQ(1, base->transform()->childCount()) << "only Hat is added under it";
    // The scale comes from the prefab, as with the matched child in the test above: the content's
    // pose is kept on the root as well.
    EXPECT_EQ(Vector3(6, 3, 4), base->transform()->localScale());
    ASSERT_NE(nullptr, base->GetComponent<MeshFilter>());
    EXPECT_EQ("self#Base", base->GetComponent<MeshFilter>()->sharedMesh->name);
}

TEST_F(ModelTest, ABrokenModelIsAContentErrorNamingItsFile) {
    // One damaged model: the file to write, its contents, and a piece of text that the error must
    // contain.
    struct Case {
        const char* file;
        std::string text;
        const char* says;
    };
    std::string tiny = TinyGltf();
    // Applies the edits in order to a fresh copy of the good model, each to the first match only.
    // If the text to replace is not found, find returns npos and replace throws, so an edit that
    // no longer fits TinyGltf cannot go unnoticed.
    auto replaced = [&](std::vector<std::pair<std::string, std::string>> edits) {
        std::string t = tiny;
        for (const auto& [from, to] : edits) t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Each entry breaks one thing. The twins need three edits: Body gets both nodes as children,
    // Hat loses its child, and Brim is renamed to Hat, which makes two siblings of one name. In
    // the short file 30 colours of 16 bytes would need 480 bytes, but the view has 48. Mode 1 is
    // glTF's code for lines.
    const Case cases[] = {
        {"models/cut.gltf", tiny.substr(0, 200), "not a readable glTF 2.0 file"},
        {"models/junk.glb", "glTF junk", "not a readable glTF 2.0 file"},
        {"models/index.gltf", replaced({{"AAABAAIAAAA=", "AAABAAkAAAA="}}), "index 9 is outside its 3 vertices"},
        {"models/nameless.gltf", replaced({{R"("name": "Hat", )", ""}}), "node 1 has no name"},
        {"models/twins.gltf",
         replaced({{R"("children": [1]})", R"("children": [1, 2]})"},
                   {R"("scale": [2, 2, 2], "children": [2])", R"("scale": [2, 2, 2])"},
                   {R"("name": "Brim")", R"("name": "Hat")"}}),
         "two nodes named \"Hat\" under \"Body\""},
        {"models/short.gltf", replaced({{R"("count": 3, "type": "VEC4")", R"("count": 30, "type": "VEC4")"}}),
         "reads past its buffer"},
        {"models/lines.gltf", replaced({{R"("indices": 2,)", R"("indices": 2, "mode": 1,)"}}), "only triangles"},
    };
    for (const Case& c : cases) {
        content.Write(c.file, c.text);
        // Drops the 7 characters of "models/" and then the extension, so "models/cut.gltf" becomes
        // "cut", the name used for both the prefab and its model reference.
        std::string name = std::string(c.file).substr(7);
        name = name.substr(0, name.rfind('.'));
        content.Write("prefabs/" + name + ".json", R"({"name": "Thing", "model": "model:)" + name + R"("})");
        // A new database for each case starts with an empty error list, so errors[0] belongs to
        // this model.
        ContentDatabase db(content.dir());
        db.Prefab(name);
        std::vector<std::string> errors = Errors(db.errors());
        ASSERT_FALSE(errors.empty()) << c.file;
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // error must name the model file, not the prefab that refers to it.
        EXPECT_EQ(0u, errors[0].rfind(std::string(c.file) + ":", 0)) << errors[0];
        EXPECT_NE(std::string::npos, errors[0].find(c.says)) << errors[0];
    }
    ContentDatabase db(content.dir());
    // The prefab is written after the database was created, which works because it is read when
    // Prefab asks for it.
    content.Write("prefabs/missing.json", R"({"name": "Thing", "model": "model:nowhere"})");
    db.Prefab("missing");
    ASSERT_FALSE(db.errors().empty());
    EXPECT_NE(std::string::npos, Errors(db.errors()).back().find("no model named \"nowhere\""))
        << Errors(db.errors()).back();
}

// A part painted with the model's material has to be dressed by a node of the model, or it
// shows its placeholder; parts in the content's own materials are none of the model's business.
TEST_F(ModelTest, APaintedPartTheModelLacksIsAContentErrorNamingFileAndNode) {
    // A prefab child described by its name and material, with the error expected for it.
    struct Case {
        const char* part;
        const char* material;
        const char* says;  // "" when the model dresses it
    };
    // Body has a mesh in the model, so it is dressed. Visor is not in the model at all. Hat exists
    // only below Body and carries no mesh, so a part named Hat directly under the soldier gets
    // nothing. The last Visor uses the content's own material, so the model need not know it.
    const Case cases[] = {
        {"Body", "painted", ""},
        {"Visor", "painted", "model:tiny has no node \"Visor\" with a mesh for the part painted with material:painted"},
        {"Hat", "painted", "model:tiny has no node \"Hat\" with a mesh"},
        {"Visor", "team", ""},
    };
    for (const Case& c : cases) {
        content.Write("prefabs/soldier.json", std::string(R"({
          "name": "Soldier", "model": "model:tiny",
          "children": [{"name": ")") + c.part + R"(",
            "components": [{"type": "MeshFilter", "sharedMesh": "mesh:cube"},
                           {"type": "MeshRenderer", "sharedMaterials": ["material:)" +
                                                  c.material + R"("]}]}]
        })");
        ContentDatabase db(content.dir());
        db.Prefab("soldier");
        std::vector<std::string> errors = Errors(db.errors());
        std::string what = std::string(c.part) + " in " + c.material;
        // An empty text means that no error is expected. errors[0] is evaluated only if the
        // expectation fails, and then the list has an element.
        if (*c.says == 0) {
            EXPECT_TRUE(errors.empty()) << what << ": " << errors[0];
            continue;
        }
        // Exactly one error is allowed, so the same missing part must not be reported twice.
        ASSERT_EQ(1u, errors.size()) << what;
        EXPECT_EQ(0u, errors[0].rfind("prefabs/soldier.json:", 0)) << errors[0];
        EXPECT_NE(std::string::npos, errors[0].find(c.says)) << errors[0];
    }
}

}  // namespace
}  // namespace platform
