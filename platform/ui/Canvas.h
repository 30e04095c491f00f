#pragma once
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/scene/Component.h"

namespace platform {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
template <>
struct EnumNames<RenderMode> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}}; }
};

// The root of a tree of widgets. A screen overlay covers the screen in logical pixels and is
// drawn over the 3D view; a world-space canvas (a health bar) is a plane in the scene whose
// widgets are laid out in its own units. Root canvases with a higher sort order draw on top.
// A canvas inside another one only groups widgets; the outermost canvas decides.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortOrder = 0;
    // A screen overlay on a screen narrower than this many logical pixels (portrait windows,
    // 4:3 tablets) lays its widgets out on a screen this wide and as high as the shape gives,
    // shrunk to fit, so anchored widgets keep their places and sizes relative to each other.
    // 0 keeps the screen as it is.
    float referenceWidth = 0;

    bool isRootCanvas() const;
    // The outermost canvas this one is inside (itself when it is a root).
    Canvas* rootCanvas() const;
    // Active, enabled widgets of this canvas in drawing order: parents before children,
    // earlier siblings before later ones. The last one drawn is the front-most.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Canvas>& r);
};

}  // namespace platform
