// The font the game ships is cut down to the characters its texts use. A text with a letter the
// cut-down font or the glyph atlas lacks would be drawn as '?': every string of the content must
// be drawable, and the failure names the text and the file.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/backend/gl/GlFont.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        data_ = ReadFile(ROADHOLD_FONT_FILE);
        ASSERT_FALSE(data_.empty()) << "no font at " << ROADHOLD_FONT_FILE;
        ASSERT_TRUE(stbtt_InitFont(&font_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0)));
    }

    bool Drawable(unsigned codePoint) const {
        return GlFont::InAtlas(codePoint) && stbtt_FindGlyphIndex(&font_, static_cast<int>(codePoint)) != 0;
    }

    // Every string value under `value`, with where it sits in the file.
    void CheckStrings(const nlohmann::json& value, const std::string& where, const std::string& file) {
        if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            for (size_t i = 0; i < text.size();) {
                unsigned c = GlFont::NextCodePoint(text, i);
                if (c != '\n' && c != '\t' && !Drawable(c)) {  // breaks and tabs are spacing, not glyphs
                    char hex[16];
                    std::snprintf(hex, sizeof hex, "U+%04X", c);
                    ADD_FAILURE() << file << " " << where << ": the text \"" << text << "\" uses " << hex
                                  << ", which the game's font cannot draw (it shows as '?')";
                    return;
                }
            }
        } else if (value.is_object()) {
            for (const auto& [key, item] : value.items()) CheckStrings(item, where + "/" + key, file);
        } else if (value.is_array()) {
            for (size_t k = 0; k < value.size(); ++k) CheckStrings(value[k], where + "/" + std::to_string(k), file);
        }
    }

    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
};

TEST_F(FontCoverageTest, EveryTextOfTheContentCanBeDrawn) {
    const fs::path content = ROADHOLD_CONTENT_DIR;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        std::vector<unsigned char> bytes = ReadFile(entry.path());
        nlohmann::json json = nlohmann::json::parse(bytes.begin(), bytes.end());
        CheckStrings(json, "", fs::relative(entry.path(), content.parent_path()).string());
        ++files;
    }
    EXPECT_GT(files, 30);
    // What the code writes beside the content's texts: numbers, times, money, and the fallback.
    for (char c : std::string("0123456789+-.,:/%?$ ")) EXPECT_TRUE(Drawable(static_cast<unsigned char>(c))) << c;
}

TEST_F(FontCoverageTest, TheShippedFontIsCutDown) {
    EXPECT_LT(data_.size(), ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf").size() / 10);
    // Scripts no text uses are left out.
    EXPECT_EQ(stbtt_FindGlyphIndex(&font_, 0x0436), 0);  // Cyrillic zhe
    EXPECT_EQ(stbtt_FindGlyphIndex(&font_, 0x03A9), 0);  // Greek omega
}

}  // namespace
}  // namespace platform
