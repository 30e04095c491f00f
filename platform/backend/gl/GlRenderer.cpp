/*
 * Renders one frame: the cameras' views of a scene, then the screen canvases and the overlay.
 * RenderFrame has the scene renderer gather its objects and fill the shadow map once, then draws
 * the cameras in turn, with the world canvases over each view. BeginWorld and EndWorld bracket
 * that part: at a render scale below 1 it goes to a smaller off-screen texture, which is then
 * stretched over the caller's framebuffer. Both canvas passes share one painter, whose placement
 * is set before painting and goes back to identity after the world pass. Init must have succeeded
 * before the first frame.
 */
#include "platform/backend/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/backend/gl/CanvasPainting.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

#ifndef ROADHOLD_FONT_FILE
#define ROADHOLD_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace platform {

namespace {

// Whether a point is in front of the camera and within a margin around its view: world canvases
// (health bars) far off to the side are not laid out at all.
bool NearView(const Matrix4x4& viewProjection, const Vector3& p) {
    // Only the clip-space x, y and w are worked out, as the test ignores depth limits. With w = 10
    // a point passes while |x| and |y| are at most 13, 30% past the edge of the view; w <= 0 means
    // it is not in front of the camera.
    const Matrix4x4& m = viewProjection;
    float x = m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3);
    float y = m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3);
    float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    constexpr float kMargin = 1.3f;
    return w > 0 && std::fabs(x) <= w * kMargin && std::fabs(y) <= w * kMargin;
}

}  // namespace

// One triangle over the whole target, sampling the scaled world with a linear filter: what a
// filtered framebuffer blit does, without the blit's general path (which a software GPU takes
// at several times the cost of this one texture lookup per pixel).
constexpr const char* kUpscaleVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
constexpr const char* kUpscaleFragment = R"(
uniform sampler2D uWorld;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uWorld, vUv).rgb, 1.0); }
)";

bool GlRenderer::Init(std::string& error) {
    // The chain stops at the first part that fails, so `error` holds that part's message and the
    // later parts stay unbuilt.
    return scene_.Init(error) && painter_.Init(ROADHOLD_FONT_FILE, error) &&
           upscale_.Build(kUpscaleVertex, kUpscaleFragment, "", error);
}

void GlRenderer::RenderFrame(Scene* scene, const ScreenMapping& mapping, RenderStats& stats) {
    auto start = std::chrono::steady_clock::now();
    bool profile = stats.profile;
    // The stats start from zero, except the profile switch, which is the caller's input and has to
    // survive the reset.
    stats = RenderStats{};
    stats.profile = profile;
    ++frame_;
    // A countdown picks the frames to read: with an interval of 3 it runs 0, 2, 1, 0, so frames 1,
    // 4 and 7 are read.
    const bool checkErrors = framesUntilErrorCheck_ == 0;
    framesUntilErrorCheck_ = checkErrors ? errorCheckInterval_ - 1 : framesUntilErrorCheck_ - 1;
    // Errors from before the frame are not the renderer's; between sparse checks they are.
    if (errorCheckInterval_ <= 1 || frame_ == 1)
        while (glGetError() != GL_NO_ERROR) {
        }
    // The caller's framebuffer is remembered here, because the scaled world is drawn into another
    // one and EndWorld has to find its way back.
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    RenderSystem* system = RenderSystem::Of(scene);
    ScreenMapping world = BeginWorld(mapping, target, system != nullptr);
    if (system) {
        // Sorting works on a copy, so the render system's own order is untouched; the stable sort
        // keeps that order for cameras of equal depth.
        std::vector<Camera*> cameras = system->cameras();
        std::stable_sort(cameras.begin(), cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        // One shadow map serves all cameras of the frame. It is fitted to the main camera or,
        // without one, to the camera of lowest depth.
        const Camera* shadowCamera = Camera::main();
        if (!shadowCamera && !cameras.empty()) shadowCamera = cameras.front();
        scene_.BeginFrame(*system, shadowCamera, frame_, stats);
        for (const Camera* camera : cameras) {
            scene_.DrawCamera(*camera, world.LogicalToDrawable(camera->pixelRect()), stats);
            PassTimer timed(stats, RenderPass::WorldCanvases);
            DrawWorldCanvases(*scene, *camera, stats);
        }
    }
    EndWorld(world, mapping, target, stats);
    {
        PassTimer timed(stats, RenderPass::Screen);
        DrawScreen(scene, mapping, stats);
    }
    if (checkErrors) {
        // The first error is kept for the stats and the rest are drained, or they would show up in
        // a later read.
        stats.glError = glGetError();
        while (glGetError() != GL_NO_ERROR) {
        }
    }
    if (stats.glError != GL_NO_ERROR && !reportedGlError_) {
        reportedGlError_ = true;
        char text[96];
        std::snprintf(text, sizeof text, "the renderer raised GL error 0x%04x (reported once)", stats.glError);
        Debug::LogError(text);
    }
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void GlRenderer::SetErrorCheckInterval(int frames) {
    // Values below 1 become 1, which keeps the countdown from going negative. Clearing the counter
    // makes the next frame a read one.
    errorCheckInterval_ = std::max(1, frames);
    framesUntilErrorCheck_ = 0;
}

void GlRenderer::SetRenderScale(float scale) { renderScale_ = std::clamp(scale, 0.25f, 1.0f); }

void GlRenderer::SetLowQuality(bool low) {
    // Turning low quality off brings back the default size, not one set by hand before. The shadow
    // texture itself is reallocated when the next shadow pass sees the new size.
    scene_.environment.shadowMapSize = low ? 1024 : RenderEnvironment{}.shadowMapSize;
}

ScreenMapping GlRenderer::BeginWorld(const ScreenMapping& mapping, GLint target, bool drawsWorld) {
    ScreenMapping world = mapping;
    if (drawsWorld && renderScale_ < 1 && !worldTargetRefused_) {
        // At scale 0.5 a 1920x1080 frame gives a 960x540 world; the lower limit of 1 keeps a tiny
        // window from asking for an empty texture.
        world.drawableWidth = std::max(1, static_cast<int>(std::lround(mapping.drawableWidth * renderScale_)));
        world.drawableHeight = std::max(1, static_cast<int>(std::lround(mapping.drawableHeight * renderScale_)));
        // A driver that refuses the target gets full-size frames from then on instead of none.
        if (worldTarget_.Resize(world.drawableWidth, world.drawableHeight)) {
            worldTarget_.Bind();
        } else {
            worldTargetRefused_ = true;
            Debug::LogError("the renderer cannot make its scaled world target; drawing at full size");
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
            // With the frame's own mapping handed back, EndWorld finds equal sizes and returns
            // without stretching anything.
            world = mapping;
        }
    }
    glViewport(0, 0, world.drawableWidth, world.drawableHeight);
    // glClear obeys the scissor box and the depth mask, so both are reset first; leftovers from an
    // earlier pass would leave parts uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return world;
}

void GlRenderer::EndWorld(const ScreenMapping& world, const ScreenMapping& mapping, GLint target, RenderStats& stats) {
    if (world.drawableWidth == mapping.drawableWidth && world.drawableHeight == mapping.drawableHeight) return;
    PassTimer timed(stats, RenderPass::Upscale);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, mapping.drawableWidth, mapping.drawableHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    upscale_.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, worldTarget_.colorTexture());
    glUniform1i(upscale_.Uniform("uWorld"), 0);
    glBindVertexArray(0);
    {
        DrawCall counted(stats);
        // No vertex buffer is needed: vertex ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), a
        // triangle whose visible part is exactly the target.
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // The interface is drawn over the stretched world without its depth.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawWorldCanvases(Scene& scene, const Camera& camera, RenderStats& stats) {
    EventSystem* events = scene.FindSystem<EventSystem>();
    if (!events) return;
    Vector3 eye = camera.transform()->position();
    std::vector<Canvas*> canvases;
    Matrix4x4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    for (Canvas* c : events->SortedCanvases())
        if (c->renderMode == RenderMode::WorldSpace && camera.DrawsLayer(c->gameObject()->layer()) &&
            NearView(viewProjection, c->transform()->position()))
            canvases.push_back(c);
    if (canvases.empty()) return;
    // Far ones first, so nearer bars cover them.
    std::stable_sort(canvases.begin(), canvases.end(), [&](const Canvas* a, const Canvas* b) {
        return Vector3::Distance(eye, a->transform()->position()) > Vector3::Distance(eye, b->transform()->position());
    });
    for (const Canvas* c : canvases) {
        const Transform* t = c->transform();
        // Each canvas is painted under its own world matrix, so a single flush with the camera's
        // matrix can draw the whole set.
        painter_.SetPlacement(Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale()));
        PaintCanvas(*c, painter_);
    }
    // Bars are hidden by nearer scene geometry but write no depth, so they cover one another
    // purely by the far-to-near order above.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    painter_.Flush(viewProjection, stats);
    glDepthMask(GL_TRUE);
    painter_.SetPlacement(Matrix4x4::identity());
}

void GlRenderer::DrawScreen(Scene* scene, const ScreenMapping& mapping, RenderStats& stats) {
    glViewport(0, 0, mapping.drawableWidth, mapping.drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    painter_.SetPlacement(Matrix4x4::identity());
    // A null scene, or one without an event system, has no canvases to paint but still gets the
    // overlay.
    if (EventSystem* events = scene ? scene->FindSystem<EventSystem>() : nullptr)
        for (const Canvas* c : events->SortedCanvases())
            if (c->renderMode == RenderMode::ScreenSpaceOverlay) PaintCanvas(*c, painter_);
    PaintOverlay(painter_);
    // The projection spans the logical size while the viewport spans the drawable one, so
    // interface coordinates stay the same whatever the pixel density.
    painter_.Flush(Matrix4x4::Orthographic(0, mapping.logicalWidth, 0, mapping.logicalHeight, -1, 1), stats);
    glDisable(GL_BLEND);
}

}  // namespace platform
