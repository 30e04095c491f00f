#pragma once
#include <string>
#include <vector>

#include "platform/backend/gl/GlFont.h"
#include "platform/backend/gl/GlProgram.h"
#include "platform/backend/gl/GlTextureCache.h"
#include "platform/backend/gl/RenderStats.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace platform {

// Batches flat 2D shapes, pictures and text into as few draws as the pictures allow (one per run
// of quads that share a picture): rectangles, rounded panels, circles, pie fills, sprites and glyphs. Shapes are laid
// out in a plane (the screen's logical pixels, or a world canvas's units) and placed by `place` (plane to world;
// identity for the screen) before the draw's view-projection.
class UiPainter {
public:
    struct Pie {
        float amount = 1;        // 0..1 of the full turn
        float startRadians = 0;  // where the filled part begins, from +y, clockwise
        float sector = 6.2831853f;
        bool clockwise = true;
    };

    UiPainter() = default;
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    bool Init(const std::string& fontFile, std::string& error);
    const GlFont& font() const { return font_; }

    // Starts collecting shapes; everything added until Flush goes through `place`.
    void SetPlacement(const Matrix4x4& place) { place_ = place; }
    void Box(const Rect& r, const Color& c, float cornerRadius = 0);
    void PieBox(const Rect& r, const Color& c, float cornerRadius, const Pie& pie);
    // A picture tinted by `c`; `uv` is the part of it shown (0..1, v from the top row down).
    void Sprite(const Rect& r, const Color& c, const std::shared_ptr<const Texture>& picture, const Rect& uv);
    // Text inside `r`, wrapped at its width, placed by the anchor; `size` in plane units.
    void Label(const Rect& r, const std::vector<TextRun>& runs, float size, TextAnchor anchor, float lineSpacing,
               bool bold = false);
    bool empty() const { return vertices_.empty(); }
    // Draws what was collected with `viewProjection` and starts over.
    void Flush(const Matrix4x4& viewProjection, RenderStats& stats);

private:
    struct Vertex {
        float x, y, z;
        float u, v;  // atlas coordinates; for pies: sector and direction
        float r, g, b, a;
        float localX, localY, halfWidth, halfHeight;
        float radius, mode, fill, start;
    };
    struct Word {
        std::string text;
        Color color;
        bool bold, italic;
        float width;
        bool newline;  // a line break before this word
        bool space;    // a space before this word
    };
    // `slant` moves the top edge right by that much (italic glyphs).
    void Quad(const Rect& r, const Color& c, float mode, float radius, const Pie& pie, const Rect& uv, float slant = 0);
    void Glyph(float x, float y, const GlFont::Glyph& g, float scale, const Color& c, bool italic);
    std::vector<Word> Split(const std::vector<TextRun>& runs, float size, bool bold) const;

    struct Run {
        size_t firstQuad;
        GLuint picture;
    };

    GlFont font_;
    GlTextureCache pictures_;
    std::vector<Run> runs_;  // where each picture's quads start; shapes and glyphs join any run
    GlProgram program_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    size_t vertexCapacity_ = 0, indexQuads_ = 0;
    Matrix4x4 place_;
    std::vector<Vertex> vertices_;
};

}  // namespace platform
