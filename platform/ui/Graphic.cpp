/*
 * Answers where a widget is and which canvas it belongs to, mostly by asking the RectTransform on
 * the same object. That component is looked up on each call and may be absent.
 */
#include "platform/ui/Graphic.h"

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace platform {

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    if (rt) return rt->canvas();
    // Without a RectTransform, the nearest enabled canvas upwards is found first and then asked
    // for its root.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return c->rootCanvas();
    return nullptr;
}

Rect Graphic::screenRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->screenRect() : Rect{};
}

bool Graphic::Hits(Vector2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    // A widget without a RectTransform, or one not on screen, is never hit.
    return rt && rt->onScreen() && rt->screenRect().Contains(screenPoint);
}

void Graphic::Reflect(TypeBuilder<Graphic>& r) {
    r.Field("color", &Graphic::color);
    r.Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace platform
