/*
 * Builds a small scene from JSON and checks that the render components arrive with their fields
 * set and become known to the RenderSystem. The fixture writes a project, a material and the
 * scene, then loads the project and builds the scene from it. One test reads the result, another
 * clones an object to see what is copied and what is shared. The last test needs no scene and
 * looks only at the type and asset registries.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "render/RenderFixture.h"

namespace platform {
namespace {

// The particle system is set up for an exact count: it does not start by itself, emits nothing
// over time, and has a single burst of 12 at time 0. The tank has no position, so its world bounds
// can be compared directly with those of the cube.
const char* kScene = R"({ "name": "Test", "objects": [
  { "name": "Main Camera", "tag": "MainCamera", "position": [0, 10, -10], "rotation": [45, 0, 0],
    "components": [{ "type": "Camera", "fieldOfView": 50, "farClipPlane": 300, "rect": [0, 0, 1, 1],
                     "clearFlags": "SolidColor", "backgroundColor": "#87ceeb" }] },
  { "name": "Sun", "rotation": [50, -30, 0],
    "components": [{ "type": "Light", "intensity": 1.2, "color": [1, 0.95, 0.8] }] },
  { "name": "Tank", "components": [
      { "type": "MeshFilter", "sharedMesh": "mesh:cube" },
      { "type": "MeshRenderer", "sharedMaterials": ["material:olive"] } ],
    "children": [
      { "name": "Muzzle", "position": [0, 0, 2], "components": [
          { "type": "ParticleSystem", "playOnAwake": false, "looping": false, "rateOverTime": 0,
            "bursts": [{ "time": 0, "count": 12 }], "simulationSpace": "World", "startColor": "#ffcc00" },
          { "type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 30]], "startWidth": 0.05,
            "endColor": [1, 0, 0, 0] } ] } ] }
] })";

class RenderContent : public RenderFixture {
protected:
    void SetUp() override {
        // The base fixture goes first, because BuildScene below fills the scene that it provides.
        RenderFixture::SetUp();
        content.Write("project.json", R"({ "layers": ["Default"], "scenes": ["scenes/test.json"] })");
        content.Write("materials/olive.json", R"({ "shader": "Standard", "color": [0.4, 0.45, 0.2] })");
        content.Write("scenes/test.json", kScene);
        // The assertions print the gathered errors, and a fatal failure in SetUp keeps the test
        // body from running on a half-built scene.
        ASSERT_TRUE(db.LoadProject()) << Describe(db.errors());
        ASSERT_TRUE(db.BuildScene("scenes/test.json", scene())) << Describe(db.errors());
    }
    TempContent content;
    // Must stay declared after content: members are initialised in that order, and this one reads
    // content.dir().
    ContentDatabase db{content.dir()};
};

TEST_F(RenderContent, ComponentsLoadFromContentAndRegisterForDrawing) {
    Camera* cam = Camera::main();
    ASSERT_NE(nullptr, cam);
    EXPECT_EQ(50.0f, cam->fieldOfView);
    EXPECT_EQ(300.0f, cam->farClipPlane);
    // The file gives this value as the word "SolidColor", so the check also covers reading an enum
    // by name.
    EXPECT_EQ(CameraClearFlags::SolidColor, cam->clearFlags);
    Light* sun = scene().FindObjectOfType<Light>();
    ASSERT_NE(nullptr, sun);
    EXPECT_FLOAT_EQ(1.2f, sun->intensity);
    EXPECT_NEAR(0.0f, Vector3::Distance(sun->transform()->forward(), sun->direction()), 1e-6f);

    GameObject* tank = scene().Find("/Tank");
    ASSERT_NE(nullptr, tank);
    auto* renderer = tank->GetComponent<MeshRenderer>();
    ASSERT_NE(nullptr, renderer->drawnMesh());
    EXPECT_EQ("cube", renderer->drawnMesh()->name);
    ASSERT_NE(nullptr, renderer->sharedMaterial());
    EXPECT_EQ("olive", renderer->sharedMaterial()->name);
    Vector3 lo, hi;
    ASSERT_TRUE(renderer->WorldBounds(lo, hi));
    EXPECT_EQ((Vector3{-0.5f, -0.5f, -0.5f}), lo);

    auto* line = scene().Find("/Tank/Muzzle")->GetComponent<LineRenderer>();
    ASSERT_EQ(2, line->positionCount());
    // The point is returned as written in the file, without the muzzle's offset of 2 along z.
    EXPECT_EQ((Vector3{0, 0, 30}), line->GetPosition(1));
    EXPECT_EQ((Color{1, 0, 0, 0}), line->endColor);

    RenderSystem* rs = RenderSystem::Of(&scene());
    ASSERT_NE(nullptr, rs);
    EXPECT_EQ(1u, rs->cameras().size());
    EXPECT_EQ(1u, rs->lights().size());
    EXPECT_EQ(2u, rs->renderers().size()) << "the mesh renderer and the line";
    // No frame runs between this call and the check, so the list must be up to date at once.
    renderer->SetEnabled(false);
    EXPECT_EQ(1u, rs->renderers().size()) << "a disabled renderer is not drawn";
}

TEST_F(RenderContent, ClonesCopyTheFieldsAndShareTheMaterialAsset) {
    GameObject* tank = scene().Find("/Tank");
    GameObject* copy = scene().Instantiate(*tank, {5, 0, 0}, Quaternion::identity());
    auto* a = tank->GetComponent<MeshRenderer>();
    auto* b = copy->GetComponent<MeshRenderer>();
    // Both renderers start with the very same material object, which gives the colour check below
    // its meaning.
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // material() must hand the clone a material of its own before the edit. Setting the colour
    // through sharedMaterial() would repaint the original tank too.
    b->material()->SetColor(Color::red());
    EXPECT_NE(Color::red(), a->sharedMaterial()->color()) << "editing the clone's look leaves the original's alone";

    auto* fx = copy->transform()->Find("Muzzle")->gameObject()->GetComponent<ParticleSystem>();
    ASSERT_EQ(1u, fx->bursts.size());
    EXPECT_EQ(12, fx->bursts[0].count);
    EXPECT_EQ(ParticleSystemSimulationSpace::World, fx->simulationSpace);
    EXPECT_FALSE(fx->isPlaying());
    // playOnAwake is false and was copied with the other fields, so the burst waits for this call.
    // One frame is then enough to emit it.
    fx->Play();
    Tick(1);
    EXPECT_EQ(12, fx->particleCount());
    // The clone stands at x = 5 and its muzzle is offset along z only. The tolerance leaves room
    // for spread and for movement during the frame.
    EXPECT_NEAR(5.0f, fx->particles()[0].position.x, 0.5f) << "emitted at the clone's muzzle, in world space";
    // In "#ffcc00" the green part is 0xcc = 204, and 204 / 255 = 0.8. Alpha is 1 when the text
    // leaves it out.
    EXPECT_EQ((Color{1, 0.8f, 0, 1}), fx->particles()[0].color);
}

TEST(RenderRegistration, EveryComponentIsKnownByName) {
    RegisterRenderModule();
    for (const char* name :
         {"MeshFilter", "Renderer", "MeshRenderer", "LineRenderer", "Light", "Camera", "ParticleSystem"})
        EXPECT_NE(nullptr, TypeRegistry::Instance().Find(name)) << name;
    const TypeInfo* line = TypeRegistry::Instance().Find("LineRenderer");
    // The lookup on the derived type must also search its base, as sharedMaterials belongs to
    // Renderer.
    EXPECT_NE(nullptr, line->FindField("sharedMaterials")) << "inherits the renderer's fields";
    EXPECT_TRUE(line->IsA(*TypeRegistry::Instance().Find("Renderer")));
    // Renderer is registered so that others can build on it, but it is marked abstract.
    EXPECT_TRUE(TypeRegistry::Instance().Find("Renderer")->abstract);
    EXPECT_NE(nullptr, TypeRegistry::Instance().Find("ParticleSystem")->FindMethod("Stop"));
    EXPECT_TRUE(AssetLibrary::HasKind("material"));
    EXPECT_TRUE(AssetLibrary::HasKind("mesh"));
}

}  // namespace
}  // namespace platform
