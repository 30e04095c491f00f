/*
 * Turns a canvas's widgets and the overlay texts into boxes, pies, sprites and labels on a
 * UiPainter. The painter is handed down through each call and is the only thing written to, so the
 * order of calls is the drawing order. An image with a loaded picture becomes a textured sprite;
 * without one it becomes a plain shape whose corners follow from the sprite's name. Partial fills
 * crop the rectangle, or turn into a pie for the radial methods on plain shapes.
 */
#include "platform/backend/gl/CanvasPainting.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/backend/gl/UiPainter.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

constexpr float kPi = 3.14159265f;

// Pie fills start at their origin: Radial360 0 bottom, 1 right, 2 top, 3 left; the smaller
// pies from their corner or edge, approximated about the image's centre.
UiPainter::Pie PieOf(const Image& image) {
    UiPainter::Pie pie;
    pie.amount = image.fillAmount();
    pie.clockwise = image.fillClockwise;
    // The mask keeps the origin within 0 to 3, so it can index the four-entry table below: 5 reads
    // as 1.
    int origin = image.fillOrigin & 3;
    switch (image.fillMethod) {
        case FillMethod::Radial90:
            pie.sector = kPi / 2;
            pie.startRadians = kPi * 1.5f - origin * kPi / 2;
            break;
        case FillMethod::Radial180:
            pie.sector = kPi;
            pie.startRadians = kPi * 1.5f - origin * kPi / 2;
            break;
        default: {
            // Angles run clockwise from the top, so bottom is pi and right is pi/2.
            const float starts[4] = {kPi, kPi / 2, 0, kPi * 1.5f};
            pie.sector = 2 * kPi;
            pie.startRadians = starts[origin];
        }
    }
    return pie;
}

// A picture keeps its proportions inside the rectangle when asked to, centred in it.
Rect Fitted(const Rect& r, const Texture& t) {
    float aspect = static_cast<float>(t.width()) / static_cast<float>(t.height());
    // A square picture in a 200x100 rectangle is limited by height: it becomes 100 wide, moved in
    // by 50.
    if (r.width > r.height * aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void PaintPicture(const Image& image, const std::shared_ptr<const Texture>& picture, UiPainter& painter) {
    Rect r = image.screenRect();
    // Fitting comes before the fill, so the filled fraction is of the picture as shown, not of the
    // empty margins.
    if (image.preserveAspect) r = Fitted(r, *picture);
    Rect uv{0, 1, 1, -1};  // rows are stored top first
    bool linear = image.imageType == ImageType::Filled &&
                  (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical);
    if (linear && r.width > 0 && r.height > 0) {
        // The shown part of the picture is the shown part of its rectangle.
        float amount = image.fillAmount();
        bool fromEnd = image.fillOrigin == 1;
        if (image.fillMethod == FillMethod::Horizontal) {
            float w = r.width * amount;
            // Filled to 0.25 from the right, a 200 wide image keeps its last 50 pixels and samples
            // u from 0.75 to 1, so the picture is cropped, not squeezed.
            uv = {fromEnd ? 1 - amount : 0, 1, amount, -1};
            r = {fromEnd ? r.xMax() - w : r.x, r.y, w, r.height};
        } else {
            float h = r.height * amount;
            // v falls as y rises: from the top the rows from `amount` to 0 show, from the bottom
            // those from 1 to 1 - `amount`.
            uv = {0, fromEnd ? amount : 1, 1, -amount};
            r = {r.x, fromEnd ? r.yMax() - h : r.y, r.width, h};
        }
    }
    painter.Sprite(r, image.color, picture, uv);
}

void PaintImage(const Image& image, UiPainter& painter) {
    if (const std::shared_ptr<const Texture>& picture = image.sprite.Picture())
        return PaintPicture(image, picture, painter);
    Rect r = image.screenRect();
    float radius = SpriteCornerRadius(image.sprite.c_str(), r.width, r.height);
    bool radial = image.imageType == ImageType::Filled && image.fillMethod != FillMethod::Horizontal &&
                  image.fillMethod != FillMethod::Vertical;
    if (radial) {
        painter.PieBox(r, image.color, radius, PieOf(image));
        return;
    }
    Rect shown = image.filledScreenRect();
    // The radius comes from the whole rectangle, so a bar keeps its corners as it fills; the cap
    // matters when little is shown. A 200x40 panel has radius 10, but a 10x40 remainder gets 5.
    painter.Box(shown, image.color, std::min(radius, std::min(shown.width, shown.height) * 0.5f));
}

void PaintText(const Text& text, UiPainter& painter) {
    bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    // Text shrinks with its widget (a canvas fitted to a narrow screen, a scaled card).
    const auto* rt = text.GetComponent<RectTransform>();
    // The absolute value keeps the font size positive under a mirrored scale.
    float scale = rt ? std::fabs(rt->frame().scale.y) : 1.0f;
    painter.Label(text.screenRect(), text.runs(), static_cast<float>(text.fontSize) * scale, text.alignment,
                  text.lineSpacing, bold);
}

}  // namespace

float SpriteCornerRadius(const char* sprite, float width, float height) {
    std::string_view s = sprite ? sprite : "";
    float shortSide = std::min(std::fabs(width), std::fabs(height));
    if (s == "circle" || s == "Knob") return shortSide * 0.5f;
    // A 100x40 panel gets 10; a 200x120 one would get 30 and is held at 18.
    if (s == "panel" || s == "rounded" || s == "UISprite" || s == "Background")
        return std::min(shortSide * 0.25f, 18.0f);
    return 0.0f;
}

void PaintCanvas(const Canvas& canvas, UiPainter& painter) {
    std::vector<Graphic*> graphics;
    canvas.CollectGraphics(graphics);
    // Graphics that are neither an image nor a text draw nothing.
    for (const Graphic* g : graphics) {
        if (const auto* image = dynamic_cast<const Image*>(g))
            PaintImage(*image, painter);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            PaintText(*text, painter);
    }
}

void PaintOverlay(UiPainter& painter) {
    for (const OverlayText& t : Overlay::texts()) {
        // Screen pixels like every widget's, so a readout at the top has y = screen height - its height.
        const Rect& r = t.rect;
        std::vector<TextRun> runs = ParseRichText(t.text, t.color);
        std::vector<TextRun> shadow = runs;
        // The shadow's alpha follows its run's, so fading text takes its shadow along: 0.5 gives
        // 0.35.
        for (TextRun& run : shadow) run.color = Color{0, 0, 0, run.color.a * 0.7f};
        float size = static_cast<float>(t.fontSize);
        // y points up, so subtracting moves the shadow down; it is added first to lie beneath the
        // text.
        Rect offset{r.x + 1.5f, r.y - 1.5f, r.width, r.height};
        painter.Label(offset, shadow, size, TextAnchor::UpperLeft, 1.0f);
        painter.Label(r, runs, size, TextAnchor::UpperLeft, 1.0f);
    }
}

}  // namespace platform
