// Environment cycles: held and blended values, the light, sounds, effects switched with their
// step, links between steps, and cycles that end.
#include <gtest/gtest.h>

#include <memory>

#include "content/ContentTestSupport.h"
#include "game/GameModule.h"
#include "game/effects/EditorUtilities.h"
#include "game/effects/KavraGlobalController.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using namespace platform;

// The type is left at its default here, while the colour and switch helpers set theirs, so these
// entries rely on a default that GetFloat can read back.
ShaderProperty Float(const char* name, float v) {
    ShaderProperty p;
    p.name = name;
    p.floatDefault = v;
    return p;
}
ShaderProperty Colour(const char* name, Color c) {
    ShaderProperty p;
    p.name = name;
    p.type = PropertyType::Color;
    p.colorDefault = c;
    return p;
}
// The switch drives two things on the material, the value read with GetInt and the shader keyword,
// and the tests check both because they could drift apart.
ShaderProperty Switch(const char* name, bool on, const char* keyword) {
    ShaderProperty p;
    p.name = name;
    p.type = PropertyType::Bool;
    p.boolean = on;
    p.keyword = keyword;
    return p;
}
// The shader name is fixed to "Standard" whatever material is passed in. The auto-populate test
// depends on this: it hands over an unlit material and still expects a search for "Standard".
ShaderData Entry(std::shared_ptr<Material> m, std::vector<ShaderProperty> properties) {
    ShaderData d;
    d.shaderName = "Standard";
    d.materials = {std::move(m)};
    d.shaderPropertyGroups.properties = std::move(properties);
    return d;
}

class CycleTest : public SceneFixture {
protected:
    // The base fixture goes first because Spawn needs its scene. Material and light are made anew
    // for each test, so values written by one cycle cannot leak into the next test.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterAllModules();
        material_ = std::make_shared<Material>("Standard");
        light_ = Spawn<Light>("Sun");
    }
    // Dusk to night and back: each holds `hold` seconds and blends `blend` seconds.
    CycleData TwoSteps(float hold, float blend) {
        // One pass lasts 2 * (hold + blend) seconds, so TwoSteps(2, 3) comes round after 10 s and
        // TwoSteps(1, 1) after 4 s. Both steps drive the same material with the same property
        // names in the same order, which is what lets each dusk property find its partner in
        // night.
        CycleData cycle;
        cycle.light = Ref<Light>(light_);
        CycleStepData dusk, night;
        dusk.time = night.time = hold;
        dusk.transitionTime = night.transitionTime = blend;
        dusk.shaderDataList = {Entry(
            material_, {Float("_FogEnd", 100), Colour("_FogColor", {0, 0, 0, 1}), Switch("_Stars", true, "_STARS")})};
        night.shaderDataList = {Entry(material_, {Float("_FogEnd", 40), Colour("_FogColor", {1, 0.5f, 0, 1}),
                                                  Switch("_Stars", false, "_STARS")})};
        dusk.lightIntensity = 1;
        night.lightIntensity = 0.2f;
        dusk.lightColor = {1, 0.8f, 0.6f, 1};
        night.lightColor = {0.3f, 0.3f, 0.6f, 1};
        cycle.steps = {dusk, night};
        return cycle;
    }
    // The cycles are assigned after the component has been spawned, so nothing it does while being
    // added can see them. Tests then either tick the scene or call the controller's methods
    // directly.
    KavraGlobalController* Play(std::vector<CycleData> cycles) {
        auto* kavra = Spawn<KavraGlobalController>("Environment");
        kavra->cycles = std::move(cycles);
        return kavra;
    }
    // Runs until `seconds` of game time have passed since the fixture began.
    void RunUntil(float seconds) {
        while (Time::time() < seconds) Tick();
    }

    std::shared_ptr<Material> material_;
    Light* light_ = nullptr;
};

// Timeline for hold 2 and blend 3: dusk holds from 0 to 2 s and blends until 5 s, night holds
// until 7 s and blends back until 10 s. Each RunUntil picks a moment inside one of these spans.
TEST_F(CycleTest, AStepHoldsThenBlendsItsValuesAndLightIntoTheNextStep) {
    Play({TwoSteps(2, 3)});
    RunUntil(1.0f);
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 100);
    EXPECT_FLOAT_EQ(light_->intensity, 1);
    EXPECT_EQ(material_->GetInt("_Stars"), 1);
    EXPECT_TRUE(material_->IsKeywordEnabled("_STARS"));

    RunUntil(3.5f);  // half way through the blend
    // The blend is (3.5 - 2) / 3 = 0.5 done, so the fog end is 100 + (40 - 100) * 0.5 = 70. It
    // moves 20 units a second, so the tolerance of 1 allows for a loop that overshoots by up to
    // 0.05 s.
    EXPECT_NEAR(material_->GetFloat("_FogEnd"), 70, 1.0f);
    EXPECT_NEAR(material_->GetColor("_FogColor").g, 0.25f, 0.01f);
    EXPECT_NEAR(light_->intensity, 0.6f, 0.02f);
    // Blue is 0.6 in both steps, so it must stay put while the intensity goes from 1 to 0.2 and is
    // 0.6 half way.
    EXPECT_NEAR(light_->color.b, 0.6f, 0.01f);
    EXPECT_EQ(material_->GetInt("_Stars"), 1) << "a switch changes only when the blend is done";
    EXPECT_TRUE(material_->IsKeywordEnabled("_STARS"));

    // Night is due at 5 s. The extra 0.3 s absorbs the frames by which a step change can slip, and
    // still lies well inside night's hold, where exact comparison is possible.
    RunUntil(5.3f);  // the night step has begun
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 40);
    EXPECT_EQ(material_->GetInt("_Stars"), 0);
    EXPECT_FALSE(material_->IsKeywordEnabled("_STARS")) << "the keyword follows the night's own switch";
    EXPECT_FLOAT_EQ(light_->intensity, 0.2f);

    RunUntil(8.5f);  // the night blends back towards dusk, the loop is about ten seconds
    EXPECT_NEAR(material_->GetFloat("_FogEnd"), 70, 1.0f);
    RunUntil(10.3f);
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 100) << "the cycle came round to dusk again";
}

// Dusk holds for 1 s and its blend counts three times, so it lasts 1 + 3 * 1 = 4 s. Night then
// holds until 5 s and, with no transition time, dusk is back at once.
TEST_F(CycleTest, RepeatStretchesTheBlendAndAZeroBlendJumps) {
    CycleData cycle = TwoSteps(1, 1);
    cycle.steps[0].repeat = 3;
    cycle.steps[1].transitionTime = 0;
    GameObject* rain = Make("Rain");
    rain->SetActive(false);
    cycle.steps[1].gameObjects = {Ref<GameObject>(rain)};
    Play({cycle});
    RunUntil(2.5f);
    // The values arrive at 2 s, after a single transition time, and stay there. If each repeat
    // started the blend again, the fog end would be near 70 at this moment instead of 40.
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 40) << "values reach the next step's after one transition";
    EXPECT_FALSE(rain->activeSelf()) << "the first step is still blending for three transition times";
    RunUntil(4.5f);
    EXPECT_TRUE(rain->activeSelf());
    RunUntil(5.5f);
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 100) << "with no transition the values jump back";
    EXPECT_FALSE(rain->activeSelf());
}

// With repeat 1 there is one pass: dusk holds to 1 s and blends to 2 s, night holds to 3 s and
// blends to 4 s. Everything checked at 6 s is therefore what the finished cycle left behind.
TEST_F(CycleTest, EffectsAndObjectsGoOnAndOffWithTheirStepAndAFiniteCycleEnds) {
    CycleData cycle = TwoSteps(1, 1);
    cycle.repeat = 1;
    // Steps of 0.4 s do not divide the 1 s blend evenly (0.4, 0.8, 1.2), so no step falls exactly
    // on its end. The light checks at the end of the test go with this.
    cycle.steps[1].transitionTimeStep = 0.4f;
    GameObject* clouds = Make("Clouds");
    clouds->SetActive(false);
    auto* snow = Spawn<ParticleSystem>("Snow");
    // The snow is stopped and cleared by hand, so that when it is found emitting later, the night
    // step must have started it.
    snow->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    auto* wind = Spawn<AudioSource>("Wind");
    cycle.steps[0].gameObjects = {Ref<GameObject>(clouds)};
    cycle.steps[1].particles = {Ref<ParticleSystem>(snow)};
    cycle.steps[1].audioSources = {AudioData{Ref<AudioSource>(wind), 0.2f, 1.0f}};
    Play({cycle});
    RunUntil(0.5f);
    EXPECT_TRUE(clouds->activeSelf());
    EXPECT_FALSE(snow->isEmitting());
    RunUntil(2.5f);
    EXPECT_FALSE(clouds->activeSelf());
    EXPECT_TRUE(snow->isEmitting());
    EXPECT_FLOAT_EQ(wind->volume, 0.2f);
    RunUntil(3.5f);
    // Half way from 0.2 to 1.0 is 0.6. A 0.4 s step moves the volume by about 0.8 * 0.4 = 0.32,
    // hence the wide tolerance.
    EXPECT_NEAR(wind->volume, 0.6f, 0.25f);
    RunUntil(6.0f);
    EXPECT_FALSE(snow->isEmitting()) << "stopped when its step ended";
    EXPECT_FLOAT_EQ(wind->volume, 1.0f);
    EXPECT_FALSE(clouds->activeSelf()) << "one pass, and the cycle does not start again";
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 100) << "the last blend ends at the first step's values";
    EXPECT_GT(light_->intensity, 0.2f);
    EXPECT_LT(light_->intensity, 1.0f) << "the light keeps its last update, short of the first step's";
}

// No frame is run in this test. Links are made by SetNextStepValues and read by UpdateShaders, so
// calling them by hand shows what each one does to the links.
TEST_F(CycleTest, LinksGoByNameAndMaterialAndAPropertyWithoutPartnerKeepsItsLink) {
    auto* kavra = Play({TwoSteps(1, 1)});
    kavra->SetNextStepValues(0, 0, 1);
    const ShaderData* dusk = kavra->GetShaderData(0, 0, 0);
    ASSERT_NE(dusk, nullptr);
    // Night is step 1, its only entry is at 0, and _FogColor is at place 1 in both lists.
    EXPECT_EQ(dusk->shaderPropertyGroups.properties[1]._nextInCycle, (ShaderPropertyLink{1, 0, 1}));

    // Night now drives another material: dusk's entry finds no partner and keeps its links.
    ShaderData elsewhere = Entry(std::make_shared<Material>("Standard"), {Float("_FogEnd", 5)});
    kavra->SetShaderData(0, 1, 0, elsewhere);
    kavra->SetNextStepValues(0, 0, 1);
    EXPECT_EQ(dusk->shaderPropertyGroups.properties[1]._nextInCycle, (ShaderPropertyLink{1, 0, 1}));
    // The replaced entry has a single property, _FogEnd at place 0, with the value 5. Half way
    // from dusk's 100 that gives 100 + (5 - 100) * 0.5 = 52.5.
    kavra->UpdateShaders(0, 0, 0.5f);
    EXPECT_FLOAT_EQ(material_->GetFloat("_FogEnd"), 52.5f) << "a kept link reads the entry now at its place";

    // Bad indices do nothing.
    EXPECT_EQ(kavra->GetShaderData(0, 2, 0), nullptr);
    EXPECT_EQ(kavra->GetShaderData(-1, 0, 0), nullptr);
    // These calls go wrong at different depths: a missing cycle, a missing step, and a missing
    // entry of a step that exists. The last one still gets as far as night's light.
    kavra->SetShaderData(3, 0, 0, elsewhere);
    kavra->ApplyShaderProperty(0, 7);
    kavra->ApplyShaderProperty(0, 1, 9);
    EXPECT_FLOAT_EQ(light_->intensity, 0.2f) << "a step in range sets its light even for an entry out of range";
}

// The copy has its own property list, so changing its value leaves the original at 3, while the
// material stays one shared object. The link is set to 1, 2, 3 first so that its return to the
// default can be seen.
TEST_F(CycleTest, DeepCopiesShareNothingButTheirReferences) {
    ShaderData original = Entry(material_, {Float("_FogEnd", 3)});
    original.shaderPropertyGroups.properties[0]._nextInCycle = {1, 2, 3};
    ShaderData copy = KavraUtilities::EditorUtilities::DeepCopy(original);
    copy.shaderPropertyGroups.properties[0].floatDefault = 9;
    EXPECT_FLOAT_EQ(original.shaderPropertyGroups.properties[0].floatDefault, 3);
    EXPECT_EQ(copy.materials[0], material_);
    EXPECT_EQ(copy.shaderPropertyGroups.properties[0]._nextInCycle, ShaderPropertyLink{}) << "links are not content";
}

// Three trees with one material must give one list entry, not three. The glow is left out for its
// shader and the last object because it is inactive.
TEST_F(CycleTest, AutoPopulateFindsEachSharedMaterialOfTheShaderOnceOnActiveRenderers) {
    auto unlit = std::make_shared<Material>("Unlit/Color");
    auto hidden = std::make_shared<Material>("Standard");
    for (int i = 0; i < 3; ++i) Make("Tree")->AddComponent<MeshRenderer>()->SetSharedMaterial(material_);
    Make("Glow")->AddComponent<MeshRenderer>()->SetSharedMaterial(unlit);
    GameObject* off = Make("Off");
    off->AddComponent<MeshRenderer>()->SetSharedMaterial(hidden);
    off->SetActive(false);
    // The entry starts with the unlit material, so the expected list also shows that the search
    // replaces what was there instead of adding to it.
    ShaderData entry = Entry(unlit, {});
    entry.AutoPopulateMaterials();
    EXPECT_EQ(entry.materials, (std::vector<std::shared_ptr<Material>>{material_}));
}

// A pass over no steps takes no time, so repeating it without end would never let the frame
// finish. The second cycle must still run: at 1.5 s it is half way through its first blend, at 70.
TEST_F(CycleTest, AnEmptyEndlessCycleEndsAtOnceBesideARunningOne) {
    CycleData empty;
    Play({empty, TwoSteps(1, 1)});
    RunUntil(1.5f);
    EXPECT_NEAR(material_->GetFloat("_FogEnd"), 70, 2.0f);
}

// This is a plain TEST with no scene fixture, so it registers the modules itself; the loader has
// to know the controller type before it can reach the bad property inside it.
TEST(CycleContent, APropertyOfUnknownTypeIsRefusedAtLoad) {
    RegisterAllModules();
    TempContent content;
    content.Write("project.json", R"({ "layers": ["Default"], "scenes": ["scenes/test.json"] })");
    content.Write("scenes/test.json", R"({ "name": "Test", "objects": [{ "name": "Sky", "components": [
        { "type": "KavraGlobalController", "cycles": [{ "steps": [{ "shaderDataList": [{
          "shaderPropertyGroups": { "properties": [{ "name": "_Fog", "type": 3 }] } }] }] }] }] }] })");
    ContentDatabase db(content.dir());
    Scene scene("Test");
    // The project file itself is valid and loads. The refusal comes only when the scene is built
    // and its components are read.
    ASSERT_TRUE(db.LoadProject());
    EXPECT_FALSE(db.BuildScene("scenes/test.json", scene));
    // Exactly one error is expected, so one bad value does not set off further reports. The size
    // is asserted because the next check indexes the list.
    ASSERT_EQ(db.errors().size(), 1u) << Describe(db.errors());
    EXPECT_EQ(db.errors()[0].jsonPath,
              "objects[0].components[0].cycles[0].steps[0].shaderDataList[0].shaderPropertyGroups.properties[0].type");
}

}  // namespace
}  // namespace game
