#pragma once
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace platform {

class Canvas;
class Graphic;
class Selectable;

// Sends the primary pointer to the UI at frame step 1 and knows which control is selected.
// Hit tests use screen pixels on screen overlay canvases: the front-most raycast target under
// the pointer takes it (later siblings are in front of earlier ones, higher canvas sort orders in
// front of lower). World-space canvases are drawn but never take the pointer.
class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : scene_(scene) {}

    // The active scene's event system (made on first use); null without an active scene.
    static EventSystem* current();

    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    // Enabled root canvases, lowest sort order first (drawn first).
    std::vector<Canvas*> SortedCanvases() const;
    // Every active, enabled widget in drawing order; the last is the front-most.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // Raycast targets under a screen point, front-most first.
    std::vector<Graphic*> RaycastAll(Vector2 screenPoint) const;
    Graphic* Raycast(Vector2 screenPoint) const;
    // Whether the primary pointer is over a raycast target of the UI.
    bool IsPointerOverGameObject() const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    // The object holding the current press, until its release.
    GameObject* pressedObject() const { return pressed_.get(); }

    void OnInput() override;
    int priority() const override { return -100; }

private:
    void PointerDown(Vector2 position);
    void PointerUp(Vector2 position);
    void Drag(Vector2 position);

    Scene& scene_;
    std::vector<Ref<Canvas>> canvases_;
    Ref<GameObject> pressed_;
    Ref<GameObject> selected_;
    Vector2 pressPosition_, lastPosition_;
};

}  // namespace platform
