/*
 * Follows one touch through press, hold and release. The press stores `pointA`, the hold measures
 * the knob's offset from it, and the release hides the stick again.
 */
#include "game/command/JoystickManager.h"

#include "platform/input/Input.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"

namespace game {

using namespace platform;

void JoystickManager::Start() {
    if (joystickOut) joystickOut->gameObject()->SetActive(false);
    rect = GetComponent<RectTransform>();
}

void JoystickManager::Update() {
    // A button under the finger owns the touch, not the stick.
    if (EventSystem* events = EventSystem::current(); events && events->currentSelectedGameObject()) return;
    Vector2 pointer = Input::PointerPosition();
    if (Input::PointerDown()) {
        pointA = Vector3(pointer.x, pointer.y, transform()->position().z);
        // Both parts are placed before the ring is shown, so it does not appear at its former
        // spot.
        if (joystickOut) joystickOut->SetPosition(pointA);
        if (joystickIn) joystickIn->SetPosition(pointA);
        if (joystickOut) joystickOut->gameObject()->SetActive(true);
    }
    if (Input::PointerHeld()) {
        Vector3 offset = Vector3(pointer.x, pointer.y, 0) - pointA;
        // The ring's reach follows the object's scale: at scale 0.5 it is 50, and a drag of 120 is
        // cut to 50 in the same direction. Without a `rect` the scale counts as 1.
        float radius = kBaseRadius * (rect ? rect->transform()->localScale().x : 1.0f);
        if (offset.magnitude() > radius) offset = offset.normalized() * radius;
        if (joystickIn) joystickIn->SetPosition(pointA + offset);
    }
    // Tested last, so the hold branch cannot move the knob again after it is parked.
    if (Input::PointerUp()) DisableIt();
}

void JoystickManager::DisableIt() {
    if (joystickOut) joystickOut->gameObject()->SetActive(false);
    if (joystickIn) joystickIn->SetPosition(Vector3::zero());
}

void JoystickManager::Reflect(TypeBuilder<JoystickManager>& r) {
    r.Field("joystickIn", &JoystickManager::joystickIn)
        .Field("joystickOut", &JoystickManager::joystickOut)
        .Field("pointA", &JoystickManager::pointA)
        .Field("rect", &JoystickManager::rect)
        .Method("DisableIt", &JoystickManager::DisableIt);
}

}  // namespace game
