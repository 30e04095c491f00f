#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
template <class T>
class TypeBuilder;

// The 2D layout of a widget inside its parent's rectangle. The anchors (fractions of the parent
// rectangle) give a box; the widget is that box grown by sizeDelta, with its pivot placed
// anchoredPosition away from the box's pivot point. The object's transform contributes only
// its local scale (x, y), which scales the widget and its children about the pivot.
// A root overlay canvas fills the screen (Screen, logical pixels).
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    // Where a widget's local coordinates land: screen = origin + scale * local.
    struct Frame {
        Vector2 origin;
        Vector2 scale{1, 1};
        Vector2 Apply(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    };

    // The rectangle in its own unscaled units, relative to the pivot.
    Rect rect() const;
    // The rectangle on the screen, in logical pixels (on a world-space canvas: in the canvas's plane).
    Rect screenRect() const;
    // The pivot's screen position (z 0).
    Vector3 position() const;
    // Moves the widget so its pivot lands on `p` (x, y), keeping its anchors.
    void SetPosition(const Vector3& p);
    Frame frame() const;

    // The canvas this widget is drawn on (the outermost one), or null outside any canvas.
    Canvas* canvas() const;
    bool onScreen() const;  // on a screen overlay canvas

    static void Reflect(TypeBuilder<RectTransform>& r);

private:
    struct Layout {
        Frame frame;  // of this widget's own coordinates (origin at its pivot)
        Rect local;   // its rectangle in those coordinates
    };
    Layout ComputeLayout() const;
    // The layout this widget is placed in: the nearest ancestor widget's, a root canvas's or the screen's.
    Layout ParentLayout() const;
    friend Layout LayoutOfObject(const class GameObject* go);
};

}  // namespace platform
