#pragma once
#include "platform/math/Vector2.h"

namespace platform {

class GameObject;

// What the event system tells a widget about the primary pointer, in screen pixels.
struct PointerEvent {
    Vector2 position;
    Vector2 pressPosition;
    GameObject* pressed = nullptr;  // the object that took the press
};

// Implemented by components that react to the pointer. A press goes to the nearest object,
// from the widget hit upwards, that has an active, enabled handler; every handler there gets it.
// The release goes to the same object; a click is a release over the object that took the press.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    // The pointer moved while held after pressing this object.
    virtual void OnDrag(const PointerEvent&) {}
};

}  // namespace platform
