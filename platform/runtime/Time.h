#pragma once

namespace platform {

// The engine's clock; one of its explicit singletons. The frame writes it, everything reads it.
class Time {
public:
    static float time() { return s().time; }
    static float deltaTime() { return s().inFixedStep ? s().fixedDeltaTime : s().deltaTime; }
    static float unscaledDeltaTime() { return s().unscaledDeltaTime; }
    static float unscaledTime() { return s().unscaledTime; }
    // The wall-clock time of the last frame, unclamped: what a frame-time readout shows.
    static float realDeltaTime() { return s().realDeltaTime; }
    static float fixedDeltaTime() { return s().fixedDeltaTime; }
    static float timeScale() { return s().timeScale; }
    static int frameCount() { return s().frameCount; }
    static int targetFrameRate() { return s().targetFrameRate; }
    static bool inFixedTimeStep() { return s().inFixedStep; }

    static void SetTimeScale(float v) { s().timeScale = v < 0 ? 0 : v; }
    static void SetFixedDeltaTime(float v) { s().fixedDeltaTime = v < 0 ? 0 : v; }
    static void SetTargetFrameRate(int v) { s().targetFrameRate = v; }

    // Longest frame the clock accepts; a stall never jumps the game further than this.
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    struct State {
        float time = 0, deltaTime = 0, unscaledDeltaTime = 0, unscaledTime = 0, realDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1, accumulator = 0;
        int frameCount = 0, targetFrameRate = 60;
        bool inFixedStep = false;
    };
    static State& s();
    static void Reset() { s() = State{}; }
};

}  // namespace platform
