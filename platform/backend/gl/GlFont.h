#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/gl/Gl.h"

namespace platform {

// One TrueType font baked into a single-channel atlas texture: Latin-1 glyphs, drawn at any
// size by scaling the baked ones.
class GlFont {
public:
    struct Glyph {
        float u0, v0, u1, v1;  // atlas coordinates
        float left, top;       // offset of the glyph's box from the pen, y up, in baked pixels
        float width, height;   // box size in baked pixels
        float advance;
        bool present;  // the font file has this glyph; the game ships the font cut down to its texts
    };

    GlFont() = default;
    ~GlFont();
    GlFont(const GlFont&) = delete;
    GlFont& operator=(const GlFont&) = delete;

    // Reads and bakes the font file; false with `error` naming the file when that fails.
    bool Load(const std::string& file, std::string& error);
    GLuint texture() const { return texture_; }
    // The pixel height the atlas was baked at; sizes scale from it.
    float bakedSize() const { return kBakedSize; }
    float ascent() const { return ascent_; }    // baked pixels above the baseline
    float descent() const { return descent_; }  // baked pixels below it (positive)
    // The glyph of a code point; unknown ones, and ones the font file has no outline for, show as '?'.
    const Glyph& Get(unsigned codePoint) const;
    // Whether a code point is in the atlas's range at all (whatever the font file carries).
    static bool InAtlas(unsigned codePoint) { return codePoint >= kFirst && codePoint < kFirst + kCount; }
    // The width of a UTF-8 string at `size` pixels.
    float Measure(std::string_view utf8, float size) const;

    // Next code point of a UTF-8 string from `i` (advanced past it); bad bytes read as '?'.
    static unsigned NextCodePoint(std::string_view s, size_t& i);

private:
    static constexpr float kBakedSize = 48.0f;
    static constexpr int kAtlasSize = 1024;
    static constexpr unsigned kFirst = 32, kCount = 224;  // space .. y with diaeresis
    std::vector<Glyph> glyphs_;
    GLuint texture_ = 0;
    float ascent_ = 0, descent_ = 0;
};

}  // namespace platform
