#pragma once
#include <string>

#include "platform/backend/desktop/ScreenMapping.h"
#include "platform/backend/gl/RenderStats.h"
#include "platform/backend/gl/SceneRenderer.h"
#include "platform/backend/gl/UiPainter.h"

namespace platform {

class Scene;

// Draws a whole frame of a scene: every camera by depth into its viewport (with the world-space
// canvases it sees), then the screen canvases by sort order, then the immediate overlay.
class GlRenderer {
public:
    bool Init(std::string& error);

    // Renders into the bound framebuffer, whose size is the mapping's drawable size.
    void RenderFrame(Scene* scene, const ScreenMapping& mapping, RenderStats& stats);

    RenderEnvironment& environment() { return scene_.environment; }

private:
    void DrawWorldCanvases(Scene& scene, const class Camera& camera, RenderStats& stats);
    void DrawScreen(Scene* scene, const ScreenMapping& mapping, RenderStats& stats);

    SceneRenderer scene_;
    UiPainter painter_;
    int frame_ = 0;
    bool reportedGlError_ = false;
};

}  // namespace platform
