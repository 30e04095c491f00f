/*
 * Bakes a font file into one GL texture plus a table of glyph boxes and advances, then answers
 * lookups and width measurements from that table. Load must succeed before Get or Measure, because
 * the table is empty until then. Load and the destructor make GL calls, so both need the context
 * current.
 */
#include "platform/backend/gl/GlFont.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace platform {

GlFont::~GlFont() {
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlFont::Load(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        error = "cannot read the font " + file;
        return false;
    }
    std::vector<unsigned char> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<stbtt_bakedchar> baked(kCount);
    // stb returns a positive row count only when all the glyphs fitted; zero or a negative result
    // means some were left out.
    if (stbtt_BakeFontBitmap(data.data(), 0, kBakedSize, atlas.data(), kAtlasSize, kAtlasSize, kFirst, kCount,
                             baked.data()) <= 0) {
        error = "the font " + file + " does not fit its atlas";
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, kBakedSize);
    ascent_ = static_cast<float>(ascent) * scale;
    // stb gives the descent as negative below the baseline; it is stored as a positive distance.
    descent_ = -static_cast<float>(descent) * scale;
    glyphs_.clear();
    const float inv = 1.0f / kAtlasSize;
    for (unsigned k = 0; k < kCount; ++k) {
        const stbtt_bakedchar& b = baked[k];
        Glyph g;
        // Glyph index 0 is the font's "missing" glyph. Such entries stay in the table, so that
        // code point minus kFirst remains a valid index, and Get skips them.
        g.present = stbtt_FindGlyphIndex(&info, static_cast<int>(kFirst + k)) != 0;
        g.u0 = b.x0 * inv;
        g.v0 = b.y0 * inv;
        g.u1 = b.x1 * inv;
        g.v1 = b.y1 * inv;
        g.left = b.xoff;
        // stb's offset points down from the baseline, while Glyph::top points up.
        g.top = -b.yoff;
        g.width = static_cast<float>(b.x1 - b.x0);
        g.height = static_cast<float>(b.y1 - b.y0);
        g.advance = b.xadvance;
        glyphs_.push_back(g);
    }
    // A repeated Load refills the same texture instead of making another.
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

const GlFont::Glyph& GlFont::Get(unsigned codePoint) const {
    if (InAtlas(codePoint) && glyphs_[codePoint - kFirst].present) return glyphs_[codePoint - kFirst];
    return glyphs_['?' - kFirst];
}

float GlFont::Measure(std::string_view utf8, float size) const {
    float width = 0;
    // NextCodePoint moves i itself. The sum is in baked pixels, so an advance of 24 at size 16
    // measures 24 * 16 / 48 = 8.
    for (size_t i = 0; i < utf8.size();) width += Get(NextCodePoint(utf8, i)).advance;
    return width * size / kBakedSize;
}

// Needs i < s.size(). It moves i on by at least one byte even on bad input, so loops over a string
// end.
unsigned GlFont::NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    // A byte that cannot lead a sequence, or a sequence cut off by the end of the string, uses up
    // one byte.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return extra == 0 ? c : '?';
    }
    // The mask strips the length bits from the lead byte. For C3 A9, extra is 1 and C3 leaves 3;
    // adding the low six bits of A9 gives 3 * 64 + 41 = 233.
    unsigned cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned next = byte(i + static_cast<size_t>(k));
        if ((next & 0xc0) != 0x80) {
            // Only the lead byte is skipped, so a valid character right after it is still read.
            ++i;
            return '?';
        }
        cp = (cp << 6) | (next & 0x3f);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

}  // namespace platform
