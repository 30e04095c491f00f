#pragma once

namespace platform {

// What one frame cost the GPU side, for the frame-time readout and the benchmark.
struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;   // meshes drawn, over all cameras (not counting the shadow pass)
    int batches = 0;         // instanced mesh draws in the camera passes
    int particles = 0;
    int uiQuads = 0;
    double cpuMilliseconds = 0;   // time spent in the renderer's own code and GL calls
};

}  // namespace platform
