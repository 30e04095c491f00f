/*
 * Turns a click, from the pointer or from code, into calls of the content's bindings and then of
 * the code-side listeners.
 */
#include "platform/ui/Button.h"

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace platform {

void Button::Click() {
    if (!IsInteractable()) return;
    InvokeAll(onClick, ScriptValue(), "Button on " + ObjectPath(gameObject()));
    // Copied so that a listener may add or remove listeners while the loop runs; the change counts
    // from the next click.
    auto listeners = listeners_;
    for (auto& f : listeners) f();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Awake() { CheckAll(onClick, "Button on " + ObjectPath(gameObject())); }

void Button::Reflect(TypeBuilder<Button>& r) {
    r.Field("onClick", &Button::onClick);
    r.Method("Click", &Button::Click);
}

}  // namespace platform
