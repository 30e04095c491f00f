#pragma once
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"

namespace platform {

class Canvas;
class RectTransform;
template <class T>
class TypeBuilder;

// A visible widget: something drawn in its RectTransform with a colour. A raycast target takes
// pointer presses at its rectangle and so hides what is behind it (an invisible one blocks input).
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Its rectangle on the screen; empty without a RectTransform.
    Rect screenRect() const;
    // Whether a press at this screen point lands on it (its rectangle, on a screen overlay).
    virtual bool Hits(Vector2 screenPoint) const;

    static void Reflect(TypeBuilder<Graphic>& r);
};

}  // namespace platform
