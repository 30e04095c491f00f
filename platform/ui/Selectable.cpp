/*
 * Tracks whether a control is held and picks the matching tint. A press is recorded only while the
 * control is interactable.
 */
#include "platform/ui/Selectable.h"

#include "platform/content/Reflection.h"
#include "platform/ui/Graphic.h"

namespace platform {

Color Selectable::currentTint() const {
    // Tested before the pressed state, so a control that becomes unusable while held shows the
    // disabled colour at once.
    if (!IsInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }
void Selectable::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Selectable::Reflect(TypeBuilder<Selectable>& r) {
    r.Field("interactable", &Selectable::interactable);
    r.Field("targetGraphic", &Selectable::targetGraphic);
    r.Field("normalColor", &Selectable::normalColor);
    r.Field("pressedColor", &Selectable::pressedColor);
    r.Field("disabledColor", &Selectable::disabledColor);
}

}  // namespace platform
