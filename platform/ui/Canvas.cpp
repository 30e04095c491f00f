/*
 * Canvases register with the scene's event system while enabled, and a root gathers its widgets by
 * walking down the object tree, straight through any nested canvases.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace platform {

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // Climbs to the top instead of stopping at the first match, so the outermost enabled canvas
    // wins; disabled ancestors are skipped.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

namespace {

void Collect(const GameObject& go, std::vector<Graphic*>& out) {
    // An inactive object hides its whole subtree, whereas a disabled widget drops only itself and
    // its children are still visited.
    if (!go.activeInHierarchy() || go.destroyed()) return;
    for (const auto& c : go.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->destroyed() && g->enabled()) out.push_back(g);
    for (Transform* child : go.transform()->children()) Collect(*child->gameObject(), out);
}

}  // namespace

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const { Collect(*gameObject(), out); }

void Canvas::OnEnable() { scene()->GetSystem<EventSystem>().AddCanvas(this); }

void Canvas::OnDisable() {
    if (EventSystem* es = scene()->FindSystem<EventSystem>()) es->RemoveCanvas(this);
}

void Canvas::Reflect(TypeBuilder<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode);
    r.Field("sortOrder", &Canvas::sortOrder);
    r.Field("referenceWidth", &Canvas::referenceWidth);
}

}  // namespace platform
