/*
 * Turns the primary pointer's state into calls on the handlers of one object. A press is
 * hit-tested against the widgets of the root canvases, front to back, and then climbs from the
 * widget hit to the nearest object with an active handler. That object is kept in pressed_ and
 * gets the drags and the release wherever the pointer goes. A second hit test at the release
 * decides whether it was also a click.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"

namespace platform {
namespace {

std::vector<PointerHandler*> HandlersOn(GameObject* go) {
    // Returns a separate list, so a handler that adds components to the object while Send is
    // running does not disturb the loop.
    std::vector<PointerHandler*> out;
    for (const auto& c : go->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && !c->destroyed() && c->isActiveAndEnabled())
            out.push_back(h);
    return out;
}

// The nearest object, from the widget hit upwards, with something that listens to the pointer.
GameObject* HandlerObject(Graphic* hit) {
    if (!hit) return nullptr;
    for (Transform* t = hit->transform(); t; t = t->parent())
        if (!HandlersOn(t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

template <class F>
void Send(GameObject* go, F&& f) {
    if (!go) return;
    for (PointerHandler* h : HandlersOn(go)) f(*h);
}

}  // namespace

EventSystem* EventSystem::current() {
    Scene* s = Scene::active();
    return s ? &s->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::AddCanvas(Canvas* c) {
    // Removing first keeps a canvas from being listed twice and moves it to the end; it also drops
    // entries whose canvas is gone.
    RemoveCanvas(c);
    canvases_.push_back(Ref<Canvas>(c));
}

void EventSystem::RemoveCanvas(Canvas* c) {
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.get() == c; });
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_)
        if (Canvas* c = r.get(); c && !c->destroyed() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal sort order keep the order they were added in, and the latest
    // added is in front.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

std::vector<Graphic*> EventSystem::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    for (Canvas* c : SortedCanvases()) c->CollectGraphics(out);
    return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<Graphic*> drawn = GraphicsInDrawOrder(), out;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Hits(screenPoint)) out.push_back(*it);
    return out;
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) const {
    std::vector<Graphic*> drawn = GraphicsInDrawOrder();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->Hits(screenPoint)) return *it;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const { return Raycast(Input::PointerPosition()) != nullptr; }

void EventSystem::PointerDown(Vector2 position) {
    GameObject* target = HandlerObject(Raycast(position));
    // Set before the handlers run, so they already see the new press through pressedObject().
    pressed_ = target;
    pressPosition_ = lastPosition_ = position;
    // Pressing anything but an interactable control clears the selection.
    Selectable* control = target ? target->GetComponent<Selectable>() : nullptr;
    selected_ = control && control->IsInteractable() ? target : nullptr;
    PointerEvent e{position, position, target};
    Send(target, [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Drag(Vector2 position) {
    // PointerDown seeds lastPosition_, so a press held still sends no drag, not even in its first
    // frame.
    if (position == lastPosition_) return;
    lastPosition_ = position;
    PointerEvent e{position, pressPosition_, pressed_.get()};
    Send(pressed_.get(), [&](PointerHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(Vector2 position) {
    GameObject* pressed = pressed_.get();
    // Cleared before the handlers run, so pressedObject() no longer reports this press in
    // OnPointerUp and OnPointerClick.
    pressed_.reset();
    if (!pressed) return;
    PointerEvent e{position, pressPosition_, pressed};
    Send(pressed, [&](PointerHandler& h) { h.OnPointerUp(e); });
    // The release must land on the same control, and it may have gone away in the meantime.
    Ref<GameObject> alive(pressed);
    // Compares the objects found by climbing, not the widgets hit: pressing a button's label and
    // releasing on its background is a click, provided the label has no handler itself.
    if (alive && HandlerObject(Raycast(position)) == pressed)
        Send(pressed, [&](PointerHandler& h) { h.OnPointerClick(e); });
}

void EventSystem::OnInput() {
    Vector2 position = Input::PointerPosition();
    // This order lets a press and release reported in the same frame still produce a click.
    if (Input::PointerDown()) PointerDown(position);
    if (Input::PointerHeld() && pressed_) Drag(position);
    if (Input::PointerUp()) PointerUp(position);
}

}  // namespace platform
