#pragma once
#include <chrono>

namespace platform {

// What one frame cost the GPU side, for the frame-time readout and the benchmark.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;  // meshes drawn, over all cameras (not counting the shadow pass)
    int batches = 0;        // instanced mesh draws in the camera passes
    int particles = 0;
    int uiQuads = 0;
    double cpuMilliseconds = 0;   // the whole frame in the renderer, GL calls included
    double drawMilliseconds = 0;  // of that, inside the draw calls (a software GL shades there)
    unsigned glError = 0;         // the first GL error the frame raised, 0 when none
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
