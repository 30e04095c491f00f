/*
 * Works out where a widget lies by recursing up its ancestors to a root canvas or, failing that,
 * the screen. Nothing is cached, so a query reflects the current fields and costs a walk up the
 * tree. Each level turns the parent's layout into a frame with its origin at the widget's pivot,
 * plus a rectangle in that frame's units. The screen rectangle, the position and SetPosition all
 * derive from these.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <utility>

#include "platform/content/Reflection.h"
#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

RectTransform::Frame Identity() { return {}; }
Rect ScreenRect() { return {0, 0, Screen::width(), Screen::height()}; }

Canvas* RootCanvasOn(const GameObject* go) {
    Canvas* c = go->GetComponent<Canvas>();
    return c && c->enabled() && c->isRootCanvas() ? c : nullptr;
}

// The frame and rectangle a screen overlay lays its children out in.
std::pair<RectTransform::Frame, Rect> OverlayLayout(const Canvas& c) {
    float width = Screen::width();
    // With a referenceWidth of 800, a 600 by 900 screen gives s = 0.75 and a layout area of 800 by
    // 1200, which scales back to 600 by 900. Turning away a width of zero keeps s from being a
    // zero divisor.
    if (c.referenceWidth <= 0 || width >= c.referenceWidth || width <= 0) return {Identity(), ScreenRect()};
    float s = width / c.referenceWidth;
    return {{{0, 0}, {s, s}}, Rect{0, 0, c.referenceWidth, Screen::height() / s}};
}

}  // namespace

// A root canvas lays out its children over the screen (overlay) or over its own rectangle
// around its pivot (world space).
RectTransform::Layout LayoutOfObject(const GameObject* go) {
    if (!go) return {Identity(), ScreenRect()};
    if (const RectTransform* rt = go->GetComponent<RectTransform>()) return rt->ComputeLayout();
    if (Canvas* c = RootCanvasOn(go)) {
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) {
            auto [frame, local] = OverlayLayout(*c);
            return {frame, local};
        }
        return {Identity(), Rect{-50, -50, 100, 100}};
    }
    // An object with neither a RectTransform nor a root canvas is passed through, and its own
    // scale is not applied.
    const Transform* parent = go->transform()->parent();
    return LayoutOfObject(parent ? parent->gameObject() : nullptr);
}

RectTransform::Layout RectTransform::ParentLayout() const {
    const Transform* parent = transform()->parent();
    return LayoutOfObject(parent ? parent->gameObject() : nullptr);
}

RectTransform::Layout RectTransform::ComputeLayout() const {
    // A root canvas ends the recursion, so its anchors, anchoredPosition and local scale have no
    // effect here.
    if (Canvas* c = RootCanvasOn(gameObject())) {
        if (c->renderMode == RenderMode::ScreenSpaceOverlay) {
            auto [frame, local] = OverlayLayout(*c);
            return {frame, local};
        }
        return {Identity(), Rect{-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y}};
    }
    Layout parent = ParentLayout();
    const Rect& p = parent.local;
    Vector2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vector2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // Across a parent spanning x -200 to 200, anchors 0 and 1 give a box 400 wide; with
    // sizeDelta.x -20 and a centred pivot the widget is 380 wide, leaving 10 on each side.
    Vector2 box = aMax - aMin;
    Vector2 pivotPoint{aMin.x + box.x * pivot.x + anchoredPosition.x, aMin.y + box.y * pivot.y + anchoredPosition.y};
    Vector2 size = box + sizeDelta;
    const Vector3& s = transform()->localScale();
    Layout out;
    out.frame.origin = parent.frame.Apply(pivotPoint);
    // The widget's own scale enters only here, after the origin is placed, so it scales the
    // contents about the pivot but not anchoredPosition.
    out.frame.scale = {parent.frame.scale.x * s.x, parent.frame.scale.y * s.y};
    out.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return out;
}

Rect RectTransform::rect() const { return ComputeLayout().local; }

RectTransform::Frame RectTransform::frame() const { return ComputeLayout().frame; }

Rect RectTransform::screenRect() const {
    Layout l = ComputeLayout();
    Vector2 a = l.frame.Apply({l.local.x, l.local.y}), b = l.frame.Apply({l.local.xMax(), l.local.yMax()});
    // A negative scale mirrors the widget; the rectangle stays well formed.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

Vector3 RectTransform::position() const {
    Vector2 o = frame().origin;
    return {o.x, o.y, 0};
}

void RectTransform::SetPosition(const Vector3& p) {
    if (RootCanvasOn(gameObject())) return;  // a root canvas is where the screen is
    // anchoredPosition is in the parent's units: under a parent scale of 0.5, moving 10 pixels
    // adds 20. Where the scale is 0 no offset could move the widget, so that axis is left alone.
    Vector2 scale = ParentLayout().frame.scale;
    Vector2 now = frame().origin;
    if (scale.x != 0) anchoredPosition.x += (p.x - now.x) / scale.x;
    if (scale.y != 0) anchoredPosition.y += (p.y - now.y) / scale.y;
}

Canvas* RectTransform::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c->rootCanvas();
    return nullptr;
}

bool RectTransform::onScreen() const {
    Canvas* c = canvas();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin);
    r.Field("anchorMax", &RectTransform::anchorMax);
    r.Field("pivot", &RectTransform::pivot);
    r.Field("sizeDelta", &RectTransform::sizeDelta);
    r.Field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace platform
