#pragma once
#include <string>

#include "platform/backend/desktop/ScreenMapping.h"
#include "platform/backend/gl/GlFramebuffer.h"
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

    // The world is drawn at this fraction of the target's size and stretched over it, the
    // interface at full size: a weak or software GPU shades a fraction of the pixels, the text
    // stays sharp. Clamped to 0.25..1; 1 draws straight into the target.
    void SetRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // For weak GPUs: a shadow map of a quarter of the texels (its clearing and filling cost as
    // much as shading the view on a software GPU), so shadow edges are a little coarser.
    void SetLowQuality(bool low);
    // GL errors are read every this many frames (RenderStats::glError), every frame by default;
    // the next frame is read, then every `frames`-th, each read reporting all since the last.
    // In a browser each read waits for the GPU to finish all that was sent (a round trip to the
    // GPU process): read every frame, it halves the frame rate or worse.
    void SetErrorCheckInterval(int frames);

private:
    void DrawWorldCanvases(Scene& scene, const class Camera& camera, RenderStats& stats);
    void DrawScreen(Scene* scene, const ScreenMapping& mapping, RenderStats& stats);
    // Binds and clears where the world is drawn; returns its mapping: the scaled target's, or
    // the frame's own.
    ScreenMapping BeginWorld(const ScreenMapping& mapping, GLint target, bool drawsWorld);
    void EndWorld(const ScreenMapping& world, const ScreenMapping& mapping, GLint target, RenderStats& stats);

    SceneRenderer scene_;
    UiPainter painter_;
    GlFramebuffer worldTarget_;
    GlProgram upscale_;  // draws the scaled world stretched over the frame
    float renderScale_ = 1;
    bool worldTargetRefused_ = false;
    int frame_ = 0;
    int errorCheckInterval_ = 1;
    int framesUntilErrorCheck_ = 0;
    bool reportedGlError_ = false;
};

}  // namespace platform
