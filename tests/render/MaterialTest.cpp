/*
 * Checks when renderers share a material and when they get their own, and how materials, shaders
 * and material files behave by name. The renderer tests start from one material on three
 * renderers, edit it through different accessors, and look at which renderers see the change. The
 * file tests write JSON into a temporary directory, load it through an asset library and compare
 * either the resulting material or the collected error text.
 */
#include <gtest/gtest.h>

#include "content/ContentTestSupport.h"
#include "platform/content/AssetLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "render/RenderFixture.h"

namespace platform {
namespace {

class MaterialFixture : public RenderFixture {
protected:
    void SetUp() override {
        // GoogleTest calls just this override, so the base set-up has to be run by hand, before
        // the first Spawn.
        RenderFixture::SetUp();
        tank = std::make_shared<Material>();
        tank->name = "tank";
        tank->SetColor(Color{0.4f, 0.5f, 0.2f, 1});
        burned = std::make_shared<Material>();
        burned->name = "burned";
        burned->SetColor(Color::black());
        for (int i = 0; i < 3; ++i) {
            renderers.push_back(Spawn<MeshRenderer>("Body" + std::to_string(i)));
            // The three renderers hold the same Material object, which the tests below compare by
            // pointer.
            renderers.back()->SetSharedMaterial(tank);
        }
    }
    std::shared_ptr<Material> tank, burned;
    std::vector<MeshRenderer*> renderers;
};

TEST_F(MaterialFixture, MaterialIsThisRenderersOwnCopyMadeOnce) {
    std::shared_ptr<Material> own = renderers[0]->material();
    // shared_ptr comparison is by address: this checks that a new object was made, not that its
    // contents differ.
    ASSERT_NE(tank, own);
    EXPECT_EQ(own, renderers[0]->material()) << "the copy is made on the first access only";
    EXPECT_EQ(own, renderers[0]->sharedMaterial()) << "the renderer now draws its copy";
    EXPECT_EQ("tank (Instance)", own->name);

    own->SetColor(Color::red());
    own->SetFloat("_Glow", 2);
    EXPECT_EQ(Color::red(), renderers[0]->sharedMaterial()->color());
    EXPECT_EQ((Color{0.4f, 0.5f, 0.2f, 1}), tank->color()) << "the asset is untouched";
    EXPECT_FALSE(tank->HasProperty("_Glow"));
    for (int i : {1, 2}) EXPECT_EQ(tank, renderers[i]->sharedMaterial());
}

TEST_F(MaterialFixture, SwappingOneRenderersMaterialLeavesTheOthersAlone) {
    renderers[1]->SetMaterial(burned);
    EXPECT_EQ(burned, renderers[1]->sharedMaterial()) << "assigning a material uses it as it is";
    EXPECT_EQ(tank, renderers[0]->sharedMaterial());
    EXPECT_EQ(tank, renderers[2]->sharedMaterial());

    // Editing through material() after a swap copies the new material, not the old one.
    renderers[1]->material()->SetColor(Color::white());
    EXPECT_EQ(Color::white(), renderers[1]->sharedMaterial()->color());
    // The asset staying black shows that the edit went to a copy, which has taken its place in the
    // renderer.
    EXPECT_EQ(Color::black(), burned->color());

    // Changing the shared asset reaches every renderer still drawing it.
    tank->SetColor(Color::blue());
    EXPECT_EQ(Color::blue(), renderers[0]->sharedMaterial()->color());
    // Renderer 1 got its own copy above, so the change to tank does not reach it.
    EXPECT_EQ(Color::white(), renderers[1]->sharedMaterial()->color());
}

TEST_F(MaterialFixture, MaterialsCopiesEverySlotAndKeepsTheCopies) {
    renderers[0]->SetSharedMaterials({tank, burned});
    std::vector<std::shared_ptr<Material>> own = renderers[0]->materials();
    ASSERT_EQ(2u, own.size());
    EXPECT_NE(tank, own[0]);
    EXPECT_NE(burned, own[1]);
    // Equal vectors mean the same pointers in the same order, so the second call made no new
    // copies.
    EXPECT_EQ(own, renderers[0]->materials());
    EXPECT_EQ(own, renderers[0]->sharedMaterials());
    // A renderer without any material still hands out one to edit.
    MeshRenderer* bare = Spawn<MeshRenderer>("Bare");
    ASSERT_NE(nullptr, bare->material());
    EXPECT_EQ(Shader::kDefault, bare->material()->shaderName());
}

TEST(Material, PropertiesAndKeywordsByName) {
    Material m("Standard");
    EXPECT_EQ(Color::white(), m.color());
    // A property that was never set reads as a default value instead of failing; HasProperty tells
    // unset from zero.
    EXPECT_EQ(0.0f, m.GetFloat("_Missing"));
    EXPECT_EQ(0, m.GetInt("_Missing"));
    EXPECT_EQ(Color(), m.GetColor("_Missing"));
    m.SetFloat("_Blend", 0.25f);
    m.SetInt("_Snow", 1);
    m.SetColor("_FogColor", Color::grey());
    EXPECT_EQ(0.25f, m.GetFloat("_Blend"));
    EXPECT_EQ(1, m.GetInt("_Snow"));
    EXPECT_EQ(Color::grey(), m.GetColor("_FogColor"));
    EXPECT_TRUE(m.HasProperty("_Snow"));

    EXPECT_FALSE(m.IsKeywordEnabled("SNOW_ON"));
    m.EnableKeyword("SNOW_ON");
    // Enabled twice and disabled once must leave the keyword off: keywords form a set, not a
    // count.
    m.EnableKeyword("SNOW_ON");
    EXPECT_TRUE(m.IsKeywordEnabled("SNOW_ON"));
    m.DisableKeyword("SNOW_ON");
    m.DisableKeyword("NEVER_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("SNOW_ON"));
    EXPECT_TRUE(m.keywords().empty());
}

TEST(Shader, FindKnowsRegisteredNamesOnly) {
    RegisterRenderModule();
    ASSERT_NE(nullptr, Shader::Find("Standard"));
    EXPECT_EQ("Standard", Shader::Find("Standard")->name());
    EXPECT_EQ(nullptr, Shader::Find("NoSuchShader"));
    // Registering a known name returns the existing shader, so pointers handed out earlier still
    // compare equal.
    EXPECT_EQ(Shader::Find("Standard"), Shader::Register("Standard"));
    Material m("Unlit/Color");
    EXPECT_EQ(Shader::Find("Unlit/Color"), m.shader());
}

class MaterialFiles : public ::testing::Test {
protected:
    void SetUp() override { RegisterRenderModule(); }
    // Returns null both when the load fails and when the asset is not a Material. An error about
    // the whole file has an empty path, which shows as ": : " in the collected text.
    std::shared_ptr<Material> Load(const std::string& name) {
        return std::dynamic_pointer_cast<Material>(library.Load(
            "material", name, [&](const std::string& file, const std::string& path, const std::string& message) {
                errors.push_back(file + ": " + path + ": " + message);
            }));
    }
    // Declared before library, which is built from its directory and must be destroyed first.
    TempContent content;
    AssetLibrary library{content.dir()};
    std::vector<std::string> errors;
};

TEST_F(MaterialFiles, LoadsShaderColourPropertiesAndKeywords) {
    content.Write("materials/snow.json", R"({ "shader": "Unlit/Color", "color": "#336699",
        "floats": { "_Blend": 0.5 }, "ints": { "_Season": 2 }, "colors": { "_Fog": [1, 0, 0, 0.5] },
        "keywords": ["SNOW_ON"] })");
    std::shared_ptr<Material> m = Load("snow");
    ASSERT_NE(nullptr, m);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ("snow", m->name);
    EXPECT_EQ("Unlit/Color", m->shaderName());
    // Each hex pair is divided by 255 without a colour-space conversion: 0x33 is 51, giving 0.2,
    // and 0x99 is 153, giving 0.6.
    EXPECT_NEAR(0.2f, m->color().r, 1e-6f);
    EXPECT_NEAR(0.6f, m->color().b, 1e-6f);
    EXPECT_EQ(0.5f, m->GetFloat("_Blend"));
    EXPECT_EQ(2, m->GetInt("_Season"));
    EXPECT_EQ((Color{1, 0, 0, 0.5f}), m->GetColor("_Fog"));
    EXPECT_TRUE(m->IsKeywordEnabled("SNOW_ON"));
    EXPECT_EQ(m, Load("snow")) << "assets are shared";
}

TEST_F(MaterialFiles, BadFilesNameTheFileAndTheField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Columns count from 1. In the syntax case, two spaces, the seven characters of "color" with
    // its quotes and one more space put the bracket at column 11. In the overflow case, column 29
    // is the last digit of 1e400, which is too large for a double.
    const Case cases[] = {
        {R"({ "shader": "Glass" })", "materials/bad.json: shader: unknown shader \"Glass\""},
        {R"({ "color": "green" })", "materials/bad.json: color: expected a colour"},
        {R"({ "floats": { "_Blend": "high" } })", "materials/bad.json: floats._Blend: expected a number"},
        {R"({ "colour": [1, 1, 1] })", "materials/bad.json: colour: unknown material field"},
        {R"([1, 2])", "materials/bad.json: : expected a material object"},
        {"{\n  \"shader\": \"Standard\",\n  \"color\" [1]\n}", "materials/bad.json: : line 3, column 11: syntax error"},
        {"{ \"floats\": { \"_Blend\": 1e400 } }", "materials/bad.json: : line 1, column 29: number overflow"},
    };
    for (const Case& c : cases) {
        // The cases reuse one file name, and a library remembers loaded assets and failures, so
        // each case needs a new one.
        AssetLibrary fresh(content.dir());
        errors.clear();
        content.Write("materials/bad.json", c.json);
        auto m = fresh.Load("material", "bad",
                            [&](const std::string& file, const std::string& path, const std::string& message) {
                                errors.push_back(file + ": " + path + ": " + message);
                            });
        EXPECT_EQ(nullptr, m) << c.json;
        ASSERT_FALSE(errors.empty()) << c.json;
        // A result of 0 means the error starts with the expected text; what follows it is left
        // open.
        EXPECT_EQ(0u, errors[0].find(c.expected)) << errors[0];
    }
    // The repeated loads go through the fixture's single library, because the memory of failures
    // lives there.
    errors.clear();
    EXPECT_EQ(nullptr, Load("missing"));
    EXPECT_EQ(nullptr, Load("missing"));
    content.Write("materials/broken.json", "{");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nullptr, Load("broken"));
    ASSERT_EQ(2u, errors.size()) << "each failed load is reported once, however often it is asked for";
    EXPECT_NE(std::string::npos, errors[0].find("no material named \"missing\"")) << errors[0];
    // The file is a single brace, so the parser runs out of input at column 2.
    EXPECT_EQ(0u, errors[1].find("materials/broken.json: : line 1, column 2")) << errors[1];
}

}  // namespace
}  // namespace platform
