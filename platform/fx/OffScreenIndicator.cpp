/*
 * Projects a target through the main camera and, when it falls outside the view, finds the point
 * on an inset screen rectangle where an arrow belongs. Refresh does this on enable and again in
 * each LateUpdate. OnEnable and OnDisable keep a per-scene list of indicators, which Showing
 * filters down to those with an arrow to draw.
 */
#include "platform/fx/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// The enabled indicators of a scene, so the renderer need not search the scene for them.
class IndicatorList : public SceneSystem {
public:
    explicit IndicatorList(Scene&) {}
    std::vector<Ref<OffScreenIndicator>> items;
};

}  // namespace

void OffScreenIndicator::Refresh() {
    Camera* cam = Camera::main();
    isOffScreen = false;
    // An empty ref whose id is not the default once named a target that no longer exists, so no
    // arrow is shown. A ref with the default id was never set and means the indicator's own
    // object.
    bool targetGone = target ? target->gameObject()->destroyed() : !(target.id() == ObjectId{});
    if (!cam || targetGone) return;
    const Transform* t = target ? target.get() : transform();
    Vector3 sp = cam->WorldToScreenPoint(t->position());
    Rect view = cam->pixelRect();
    bool behind = sp.z <= 0.0f;
    if (!behind && view.Contains({sp.x, sp.y})) {
        screenPosition = {sp.x, sp.y};
        return;
    }
    isOffScreen = true;
    Vector2 center = view.center();
    Vector2 d{sp.x - center.x, sp.y - center.y};
    // A point behind the camera projects mirrored through the centre.
    if (behind) d = -d;
    // Straight behind or at the centre there is no direction to scale, so the arrow goes to the
    // bottom edge.
    if (d.magnitude() < 1e-3f) d = {0, -1};
    float halfW = std::max(0.0f, view.width * 0.5f - edgeMargin),
          halfH = std::max(0.0f, view.height * 0.5f - edgeMargin);
    // Each scale stretches d to one pair of edges, and the smaller one is reached first. With half
    // sizes 900 and 480, d = (1800, 480) gives 0.5 and 1, so the arrow sits at (900, 240) from the
    // centre.
    float sx = std::fabs(d.x) > 1e-6f ? halfW / std::fabs(d.x) : 1e30f;
    float sy = std::fabs(d.y) > 1e-6f ? halfH / std::fabs(d.y) : 1e30f;
    float s = std::min(sx, sy);
    screenPosition = center + d * s;
    arrowAngle = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
}

std::vector<OffScreenIndicator*> OffScreenIndicator::Showing(Scene& scene) {
    std::vector<OffScreenIndicator*> out;
    if (IndicatorList* list = scene.FindSystem<IndicatorList>())
        for (const Ref<OffScreenIndicator>& r : list->items)
            if (OffScreenIndicator* i = r.get(); i && !i->destroyed() && i->showsArrow()) out.push_back(i);
    return out;
}

void OffScreenIndicator::OnEnable() {
    auto& items = scene()->GetSystem<IndicatorList>().items;
    // Dropping its own entry first keeps one entry per indicator; dead refs go in the same pass.
    std::erase_if(items, [this](const Ref<OffScreenIndicator>& r) { return !r || r.get() == this; });
    items.push_back(Ref<OffScreenIndicator>(this));
    Refresh();
}

void OffScreenIndicator::OnDisable() {
    isOffScreen = false;
    if (IndicatorList* list = scene()->FindSystem<IndicatorList>())
        std::erase_if(list->items, [this](const Ref<OffScreenIndicator>& r) { return !r || r.get() == this; });
}

void OffScreenIndicator::Reflect(TypeBuilder<OffScreenIndicator>& r) {
    r.Order(1001);  // after the camera and its shake have moved
    r.Field("target", &OffScreenIndicator::target);
    r.Field("edgeMargin", &OffScreenIndicator::edgeMargin);
    r.Field("arrowSize", &OffScreenIndicator::arrowSize);
    r.Field("arrowColor", &OffScreenIndicator::arrowColor);
    r.Field("sprite", &OffScreenIndicator::sprite);
    r.Field("isOffScreen", &OffScreenIndicator::isOffScreen);
    r.Field("screenPosition", &OffScreenIndicator::screenPosition);
    r.Field("arrowAngle", &OffScreenIndicator::arrowAngle);
}

}  // namespace platform
