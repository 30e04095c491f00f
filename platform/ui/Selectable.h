#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

class Graphic;
template <class T>
class TypeBuilder;

// A control the player operates. Pressing an interactable one selects it (EventSystem);
// a control that is not interactable ignores the pointer but still hides what is behind it.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // tinted by the state colours
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Usable now: interactable, enabled and on an active object.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool isPressed() const { return pressed_; }
    // The tint the renderer multiplies the target graphic by.
    Color currentTint() const;

    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDisable() override { pressed_ = false; }

    static void Reflect(TypeBuilder<Selectable>& r);

private:
    bool pressed_ = false;
};

}  // namespace platform
