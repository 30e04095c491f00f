/*
 * Runs the bound methods for a press or a release with a default ScriptValue, naming the object's
 * path as the caller. Waking checks both lists under that same caller name, so a message from
 * either step can point to the same object.
 */
#include "platform/ui/PointerBindings.h"

#include "platform/content/Reflection.h"
#include "platform/scene/GameObject.h"

namespace platform {

void PointerBindings::Awake() {
    std::string caller = "PointerBindings on " + ObjectPath(gameObject());
    CheckAll(onPointerDown, caller);
    CheckAll(onPointerUp, caller);
}

void PointerBindings::OnPointerDown(const PointerEvent&) {
    InvokeAll(onPointerDown, ScriptValue(), "PointerBindings on " + ObjectPath(gameObject()));
}

void PointerBindings::OnPointerUp(const PointerEvent&) {
    InvokeAll(onPointerUp, ScriptValue(), "PointerBindings on " + ObjectPath(gameObject()));
}

void PointerBindings::Reflect(TypeBuilder<PointerBindings>& r) {
    r.Field("onPointerDown", &PointerBindings::onPointerDown);
    r.Field("onPointerUp", &PointerBindings::onPointerUp);
}

}  // namespace platform
