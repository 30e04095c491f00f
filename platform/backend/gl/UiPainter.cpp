/*
 * Collects boxes, pies, pictures and text as quads in one vertex list, then draws them in the
 * order they were added when Flush is called. One shader serves every kind of quad, picked by a
 * mode stored in the vertices, so only a change of sprite picture splits the draw. Positions go
 * through `place_` as each quad is added, so changing it later leaves earlier quads where they
 * were. Init has to succeed before text is laid out or anything is flushed.
 */
#include "platform/backend/gl/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// Floats because they travel as a vertex attribute; the shader compares against 0.5, 1.5 and 2.5,
// so small interpolation errors cannot change the kind.
constexpr float kModeGlyph = 0, kModeShape = 1, kModePie = 2, kModeSprite = 3;

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;   // position in the shape from its centre, half size
layout(location = 4) in vec4 aExtra;   // corner radius, mode, fill, start angle
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vExtra;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vExtra = aExtra;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shapes use the signed distance to a rounded box, negative inside; dividing by fwidth spreads the
// edge over about one pixel, with alpha 0.5 exactly on it. Pies measure their angle from straight
// up towards +x, flip it by the sign in vUv.y and keep what lies within sector times fill: a
// full-turn sector at fill 0.25 keeps the first quarter.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vExtra;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
void main() {
    float alpha;
    if (vExtra.y > 2.5) {
        vec4 picture = texture(uSprite, vUv) * vColor;
        if (picture.a <= 0.0) discard;
        fragColor = picture;
        return;
    }
    if (vExtra.y < 0.5) {
        alpha = texture(uAtlas, vUv).r;
    } else {
        vec2 p = vShape.xy;
        float r = min(vExtra.x, min(vShape.z, vShape.w));
        vec2 q = abs(p) - (vShape.zw - vec2(r));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        alpha = clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
        if (vExtra.y > 1.5) {
            float turn = 6.2831853;
            float angle = mod((atan(p.x, p.y) - vExtra.w) * vUv.y, turn);
            if (angle > vUv.x * vExtra.z) alpha = 0.0;
        }
    }
    float a = vColor.a * alpha;
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

}  // namespace

UiPainter::~UiPainter() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    GLuint buffers[] = {vertexBuffer_, indexBuffer_};
    glDeleteBuffers(2, buffers);
}

bool UiPainter::Init(const std::string& fontFile, std::string& error) {
    // The font loads first and a failure skips the shader build; the GL objects below are made
    // only once both have succeeded.
    if (!font_.Load(fontFile, error) || !program_.Build(kVertex, kFragment, "", error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Floats per attribute, 17 in total, giving byte offsets 0, 12, 20, 36 and 52. Vertex must
    // keep its fields in this order, and the shader its locations.
    const GLint sizes[] = {3, 2, 4, 4, 4};
    size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
        offset += static_cast<size_t>(sizes[a]) * sizeof(float);
    }
    // The vertex array remembers this binding, which is why Flush can fill the index buffer after
    // binding only `vao_`.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBindVertexArray(0);
    return true;
}

// Adds exactly four vertices, counter-clockwise from the rectangle's origin when its sides are
// positive. Flush's index pattern and the quad counts taken as `vertices_.size() / 4` depend on
// that.
void UiPainter::Quad(const Rect& r, const Color& c, float mode, float radius, const Pie& pie, const Rect& uv,
                     float slant) {
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    const float cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        // The slant moves only the upper edge, where cy is 1, turning the rectangle into a
        // parallelogram.
        Vector3 p = place_.MultiplyPoint3x4({r.x + cx[i] * r.width + cy[i] * slant, r.y + cy[i] * r.height, 0});
        Vertex v{};
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
        // A pie samples no texture, so its texture coordinates carry the sector and direction
        // instead, equal at all four corners so interpolation leaves them unchanged.
        if (mode == kModePie) {
            v.u = pie.sector;
            v.v = pie.clockwise ? 1.0f : -1.0f;
        } else {
            v.u = uv.x + cx[i] * uv.width;
            v.v = uv.y + cy[i] * uv.height;
        }
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        // Measured from the centre before `place_` applies, so the corner radius is in the
        // rectangle's own units.
        v.localX = (cx[i] * 2 - 1) * hw;
        v.localY = (cy[i] * 2 - 1) * hh;
        v.halfWidth = std::fabs(hw);
        v.halfHeight = std::fabs(hh);
        v.radius = radius;
        v.mode = mode;
        v.fill = pie.amount;
        v.start = pie.startRadians;
        vertices_.push_back(v);
    }
}

void UiPainter::Box(const Rect& r, const Color& c, float cornerRadius) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    Quad(r, c, kModeShape, cornerRadius, Pie{}, Rect{});
}

void UiPainter::PieBox(const Rect& r, const Color& c, float cornerRadius, const Pie& pie) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0 || pie.amount <= 0) return;
    // A complete pie needs no angle test, which could otherwise drop a sliver between 6.283 and
    // the exact full turn.
    if (pie.amount >= 1 && pie.sector >= 6.283f) return Box(r, c, cornerRadius);
    Quad(r, c, kModePie, cornerRadius, pie, Rect{});
}

void UiPainter::Sprite(const Rect& r, const Color& c, const std::shared_ptr<const Texture>& picture, const Rect& uv) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    GLuint id = pictures_.Get(picture, false);
    if (!id) return;
    // Must come before Quad, as it records the index of the quad about to be added. Text and
    // shapes in between do not end a run because they never sample the sprite: A, text, A is one
    // run, while A, B, A is three.
    if (runs_.empty() || runs_.back().picture != id) runs_.push_back({vertices_.size() / 4, id});
    Quad(r, c, kModeSprite, 0, Pie{}, uv);
}

void UiPainter::Glyph(float x, float y, const GlFont::Glyph& g, float scale, const Color& c, bool italic) {
    if (g.width <= 0 || g.height <= 0) return;
    // `y` is the baseline: with top 10, height 14 and scale 0.5 the box starts 2 units below it.
    Rect box{x + g.left * scale, y + (g.top - g.height) * scale, g.width * scale, g.height * scale};
    // The atlas is stored top row first; the quad's lower edge takes the glyph's bottom row.
    Rect uv{g.u0, g.v1, g.u1 - g.u0, g.v0 - g.v1};
    // Italics lean a fifth of the glyph's height, from its baseline.
    float slant = italic ? box.height * 0.2f : 0.0f;
    // Keeps the lean pivoting on the baseline: a glyph reaching 5 units below it has its lower
    // edge moved 1 unit left.
    if (italic) box.x -= (y - box.y) * 0.2f;
    Quad(box, c, kModeGlyph, 0, Pie{}, uv, slant);
}

// The pending flags carry over from one run to the next, so a word that changes colour midway
// becomes two pieces, the second with no space before it, which Label keeps on one line.
std::vector<UiPainter::Word> UiPainter::Split(const std::vector<TextRun>& runs, float size, bool bold) const {
    std::vector<Word> words;
    bool space = false, newline = false;
    for (const TextRun& run : runs) {
        size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == ' ' || s[i] == '\t') {
                space = true;
                ++i;
                continue;
            }
            if (s[i] == '\n') {
                newline = true;
                space = false;
                ++i;
                continue;
            }
            size_t end = s.find_first_of(" \t\n", i);
            if (end == std::string::npos) end = s.size();
            Word w{s.substr(i, end - i), run.color, bold || run.bold, run.italic, 0, newline, space};
            w.width = font_.Measure(w.text, size);
            words.push_back(std::move(w));
            space = newline = false;
            i = end;
        }
    }
    return words;
}

void UiPainter::Label(const Rect& r, const std::vector<TextRun>& runs, float size, TextAnchor anchor, float lineSpacing,
                      bool bold) {
    if (size <= 0) return;
    std::vector<Word> words = Split(runs, size, bold);
    if (words.empty()) return;
    const float spaceWidth = font_.Measure(" ", size);
    // Lines: [first word, end), with their widths.
    struct LineSpan {
        size_t first, end;
        float width;
    };
    std::vector<LineSpan> lines;
    for (size_t i = 0; i < words.size(); ++i) {
        float gap = words[i].space ? spaceWidth : 0;
        bool fits = !lines.empty() && lines.back().width + gap + words[i].width <= r.width + 0.5f;
        // Wrapping happens only at a space. In a width of 100, a line of 60 plus a gap of 5 and a
        // word of 40 makes 105, so the word opens a new line and its gap is not counted. A single
        // word wider than the box overflows it.
        if (lines.empty() || words[i].newline || (!fits && words[i].space)) {
            lines.push_back({i, i + 1, words[i].width});
        } else {
            lines.back().end = i + 1;
            lines.back().width += gap + words[i].width;
        }
    }
    const float scale = size / font_.bakedSize();
    const float lineHeight = (font_.ascent() + font_.descent()) * scale * lineSpacing;
    const float total = lineHeight * static_cast<float>(lines.size());
    // The anchor counts in rows of three, left to right from the top: 5 gives column 2, row 1, so
    // right-aligned and vertically centred.
    int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + r.height * 0.5f + total * 0.5f : r.y + total;
    for (size_t l = 0; l < lines.size(); ++l) {
        const LineSpan& line = lines[l];
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - line.width) * 0.5f : r.xMax() - line.width;
        float baseline = top - font_.ascent() * scale - lineHeight * static_cast<float>(l);
        for (size_t w = line.first; w < line.end; ++w) {
            const Word& word = words[w];
            if (w > line.first && word.space) x += spaceWidth;
            // No increment here: NextCodePoint moves `i` past the character it reads.
            for (size_t i = 0; i < word.text.size();) {
                const GlFont::Glyph& g = font_.Get(GlFont::NextCodePoint(word.text, i));
                Glyph(x, baseline, g, scale, word.color, word.italic);
                // Bold is the same glyph drawn again slightly to the right, 0.9 units at size 20.
                // The advance stays the same, so the widths measured in Split still hold.
                if (word.bold) Glyph(x + size * 0.045f, baseline, g, scale, word.color, word.italic);
                x += g.advance * scale;
            }
        }
    }
}

void UiPainter::Flush(const Matrix4x4& viewProjection, RenderStats& stats) {
    if (vertices_.empty()) return;
    size_t quads = vertices_.size() / 4;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > vertexCapacity_) vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
    // Asking for fresh storage each time lets the driver avoid waiting for earlier draws that
    // still read the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    // Indices depend only on the quad's number, so they are rebuilt just when more quads are
    // needed than before; quad 2 uses 8, 9, 10, 8, 10, 11.
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<GLuint> indices;
        indices.reserve(indexQuads_ * 6);
        for (GLuint q = 0; q < indexQuads_; ++q)
            for (GLuint k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + k);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                     GL_STATIC_DRAW);
    }
    program_.Use();
    glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    glUniform1i(program_.Uniform("uAtlas"), 1);
    glUniform1i(program_.Uniform("uSprite"), 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font_.texture());
    glEnable(GL_BLEND);
    // Alpha gets its own factors so the target's alpha builds up as coverage instead of being
    // multiplied by the source alpha twice.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Quads added before the first sprite belong to no run yet; without this one they would not be
    // drawn.
    if (runs_.empty() || runs_.front().firstQuad > 0) runs_.insert(runs_.begin(), Run{0, 0});
    glActiveTexture(GL_TEXTURE2);
    for (size_t i = 0; i < runs_.size(); ++i) {
        // A run lasts until the next one starts. From quad 3 up to 5 it draws 12 indices, starting
        // at byte 72.
        size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstQuad : quads;
        if (end <= runs_[i].firstQuad) continue;
        // A run without a picture still binds one: WebGL warns about a sampler with nothing bound.
        glBindTexture(GL_TEXTURE_2D, runs_[i].picture ? runs_[i].picture : font_.texture());
        DrawCall counted(stats);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - runs_[i].firstQuad) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(runs_[i].firstQuad * 6 * sizeof(GLuint)));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    stats.uiQuads += static_cast<int>(quads);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    vertices_.clear();
    runs_.clear();
    // Runs hold bare texture names, so this waits until none are left to draw.
    pictures_.Collect();
}

}  // namespace platform
