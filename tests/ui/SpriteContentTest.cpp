// Pictures in the content: PNG files under textures/ as UI sprites and material textures, and the
// errors a missing or damaged one gives.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/ContentTestSupport.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "ui/UiFixture.h"

namespace platform {
namespace {

// Reads a test picture in binary mode, so that no platform translates line-end bytes inside the
// PNG. A file that cannot be opened gives an empty string, not an error, so callers that depend on
// the content have to check it.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(ROADHOLD_TEST_DATA_DIR) + "/textures/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sprite name is pasted into the JSON as it is, so it must not hold quotes or backslashes.
std::string SceneWithImage(const std::string& sprite) {
    return R"({ "name": "Menu", "objects": [
      { "name": "Canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }],
        "children": [{ "name": "Icon", "components": [{ "type": "RectTransform" },
                                                      { "type": "Image", "sprite": ")" +
           sprite + R"(" }] }] }] })";
}

class SpriteContent : public UiFixture {
protected:
    // Writes the project and scene files, then loads them into the fixture's scene. Textures and
    // materials have to be written before the call, as the scene refers to them. When the project
    // fails to load, the scene is not attempted and the reason is in db.errors().
    bool Build(const std::string& sceneText) {
        content.Write("project.json", R"({ "layers": ["Default", "UI"], "scenes": ["scenes/menu.json"] })");
        content.Write("scenes/menu.json", sceneText);
        return db.LoadProject() && db.BuildScene("scenes/menu.json", scene());
    }
    // Whether some error names the file, as its place or in its message.
    bool Names(const std::string& file) const {
        for (const ContentError& e : db.errors())
            if (e.file == file || e.message.find(file) != std::string::npos) return true;
        return false;
    }
    // Declared before db, which takes its folder: members are constructed in this order and
    // destroyed in reverse, so the folder object outlives the database.
    TempContent content;
    ContentDatabase db{content.dir()};
};

TEST_F(SpriteContent, APictureLoadsAsASpriteAndAsAMaterialTexture) {
    // The reference "icons/corners" stands for textures/icons/corners.png: the folder and the
    // extension are left out both in the sprite and in the material.
    content.Write("textures/icons/corners.png", Fixture("corners.png"));
    content.Write("materials/tiles.json", R"({ "shader": "Standard", "texture": "icons/corners",
                                               "floats": { "_Tiling": 6 } })");
    ASSERT_TRUE(Build(R"({ "name": "Menu", "objects": [
      { "name": "Canvas", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }],
        "children": [{ "name": "Icon", "components": [{ "type": "RectTransform" },
                                                      { "type": "Image", "sprite": "icons/corners" }] },
                     { "name": "Panel", "components": [{ "type": "RectTransform" },
                                                       { "type": "Image", "sprite": "rounded" }] }] },
      { "name": "Floor", "components": [{ "type": "MeshFilter", "sharedMesh": "mesh:plane" },
                                        { "type": "MeshRenderer", "sharedMaterials": ["material:tiles"] }] }] })"))
        << Describe(db.errors());
    const auto& picture = scene().Find("/Canvas/Icon")->GetComponent<Image>()->sprite.Picture();
    ASSERT_NE(nullptr, picture);
    // These sizes are asserted first so that a wrong picture fails on its dimensions. Two by two
    // pixels at four bytes each make the 16 bytes expected below.
    ASSERT_EQ(2, picture->width());
    ASSERT_EQ(2, picture->height());
    // Top row first: red, green; then blue and a clear white.
    const std::vector<uint8_t> expected{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    EXPECT_EQ(expected, picture->rgba());
    // The "rounded" sprite loads although no such file was written, and it carries no picture.
    EXPECT_EQ(nullptr, scene().Find("/Canvas/Panel")->GetComponent<Image>()->sprite.Picture());

    auto material = scene().Find("/Floor")->GetComponent<MeshRenderer>()->sharedMaterial();
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(picture, material->mainTexture());  // one picture, loaded once
    EXPECT_EQ(6.0f, material->GetFloat("_Tiling"));
}

TEST_F(SpriteContent, AMissingOrBrokenPictureIsAnErrorNamingItsFile) {
    std::string png = Fixture("corners.png");
    // The truncated case keeps the first 60 bytes, so the fixture has to be longer than that or
    // nothing would be cut off. This also catches a fixture that could not be read.
    ASSERT_GT(png.size(), 60u);
    struct Case {
        const char* what;
        // Tells a missing file from an empty one, since bytes is "" in both cases.
        bool written;
        std::string bytes;  // of textures/icons/gone.png
    };
    const Case cases[] = {
        {"a sprite with no file", false, ""},
        {"a truncated PNG", true, png.substr(0, 60)},
        {"text in a .png", true, "not a picture at all"},
        {"an empty file", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, database and scene, so an error left by one case cannot
        // satisfy the check of the next.
        TempContent folder;
        ContentDatabase check(folder.dir());
        folder.Write("project.json", R"({ "layers": ["Default", "UI"], "scenes": ["scenes/menu.json"] })");
        folder.Write("scenes/menu.json", SceneWithImage("icons/gone"));
        if (c.written) folder.Write("textures/icons/gone.png", c.bytes);
        Scene built("check", true);
        // A false result alone would also fit a project file that failed to load. The search below
        // ties the failure to the picture by looking for its path, either as the error's file or
        // within its message.
        EXPECT_FALSE(check.LoadProject() && check.BuildScene("scenes/menu.json", built));
        bool named = false;
        for (const ContentError& e : check.errors())
            named = named || e.file == "textures/icons/gone.png" ||
                    e.message.find("textures/icons/gone.png") != std::string::npos;
        EXPECT_TRUE(named) << Describe(check.errors());
    }
}

TEST_F(SpriteContent, AMaterialWithAMissingTextureFailsAndTheCheckerFindsBrokenPictures) {
    content.Write("materials/tiles.json", R"({ "shader": "Standard", "texture": "ground/none" })");
    // Starts with the real eight-byte PNG signature, so looking at the signature alone would not
    // reveal the damage; the data after it has to be read.
    content.Write("textures/ground/cracked.png", "\x89PNG\r\n\x1a\n broken");
    EXPECT_FALSE(Build(R"({ "name": "Menu", "objects": [
      { "name": "Floor", "components": [{ "type": "MeshFilter", "sharedMesh": "mesh:plane" },
                                        { "type": "MeshRenderer", "sharedMaterials": ["material:tiles"] }] }] })"));
    // The scene names only the material, and the material names the texture. The error must still
    // give the full path of the picture at the end of that chain.
    EXPECT_TRUE(Names("textures/ground/none.png")) << Describe(db.errors());
    // A picture nobody uses yet is checked too, so it fails before someone names it.
    db.CheckAll();
    EXPECT_TRUE(Names("textures/ground/cracked.png")) << Describe(db.errors());
}

}  // namespace
}  // namespace platform
