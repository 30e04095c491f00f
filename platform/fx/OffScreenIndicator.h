#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class Scene;
class Transform;
template <class T>
class TypeBuilder;

// While enabled, works out from the main camera whether its object (or `target`) is off the
// screen, and if so where on the screen's edge an arrow pointing at it goes. The renderer draws
// the arrow from these fields; they are refreshed after LateUpdate's camera moves.
class OffScreenIndicator : public Component {
public:
    Ref<Transform> target;     // what to point at; its own object when empty
    float edgeMargin = 60.0f;  // pixels kept between the arrow and the screen's edge
    float arrowSize = 64.0f;   // pixels
    Color arrowColor{1.0f, 0.25f, 0.2f, 1.0f};
    std::string sprite = "arrow";

    // Results of the last refresh.
    bool isOffScreen = false;
    Vector2 screenPosition;   // the arrow's place on the edge (or the on-screen position)
    float arrowAngle = 0.0f;  // degrees counter-clockwise from pointing right

    // Recomputes the fields from the main camera (no camera: not off screen).
    void Refresh();
    bool showsArrow() const { return isActiveAndEnabled() && isOffScreen; }
    // The scene's indicators that show an arrow now.
    static std::vector<OffScreenIndicator*> Showing(Scene& scene);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { Refresh(); }

    static void Reflect(TypeBuilder<OffScreenIndicator>& r);
};

}  // namespace platform
