#pragma once
#include <chrono>

#include "platform/backend/gl/Gl.h"

namespace platform {

// The parts of a frame a profile times apart.
enum class RenderPass { Shadow, Sky, Opaque, Transparent, Lines, Particles, WorldCanvases, Upscale, Screen, Count };
inline constexpr const char* kRenderPassNames[] = {"shadow map",         "sky",     "opaque meshes",
                                                   "see-through meshes", "lines",   "particles",
                                                   "health bars",        "upscale", "interface"};

// What one frame cost the GPU side, for the frame-time readout and the benchmark.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;  // meshes drawn, over all cameras (not counting the shadow pass)
    int batches = 0;        // instanced mesh draws in the camera passes
    int particles = 0;
    long triangles = 0;  // mesh triangles sent, shadow pass included
    int uiQuads = 0;
    double cpuMilliseconds = 0;   // the whole frame in the renderer, GL calls included
    double drawMilliseconds = 0;  // of that, inside the draw calls (a software GL shades there)
    unsigned glError = 0;         // the first GL error the frame raised, 0 when none or not read this frame
    // With `profile` set before the frame, each pass waits for the GPU to finish it, so its time
    // here is what it cost (the passes then no longer overlap: a profile's frames are slower).
    bool profile = false;
    double passMilliseconds[static_cast<int>(RenderPass::Count)] = {};
};

// Times one pass of a profiled frame, the GPU's work included.
class PassTimer {
public:
    PassTimer(RenderStats& stats, RenderPass pass) : stats_(stats), pass_(pass) {
        if (stats_.profile) {
            glFinish();
            start_ = std::chrono::steady_clock::now();
        }
    }
    ~PassTimer() {
        if (!stats_.profile) return;
        glFinish();
        stats_.passMilliseconds[static_cast<int>(pass_)] +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

private:
    RenderStats& stats_;
    RenderPass pass_;
    std::chrono::steady_clock::time_point start_;
};

// Counts one draw call and the time spent in it.
class DrawCall {
public:
    explicit DrawCall(RenderStats& stats) : stats_(stats), start_(std::chrono::steady_clock::now()) {}
    ~DrawCall() {
        ++stats_.drawCalls;
        stats_.drawMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    }
    DrawCall(const DrawCall&) = delete;
    DrawCall& operator=(const DrawCall&) = delete;

private:
    RenderStats& stats_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace platform
