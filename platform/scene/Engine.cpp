/*
 * Steps the game by one frame: it advances the shared clock, then takes the active scene through
 * input, physics, start, update, late update and end of frame. The three hooks live in one static
 * that the setters fill and Frame reads, and an unset hook is skipped. The order matters, since
 * the clock must move on before the physics steps and updates read it.
 */
#include "platform/scene/Engine.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

struct Hooks {
    std::function<void()> render, endOfFrame, input;
};

Hooks& TheHooks() {
    static Hooks h;
    return h;
}

void AdvanceClock(float unscaledFrameTime, float realFrameTime) {
    Time::State& t = Time::s();
    // Clamps to 0..kMaxFrameTime, so a long stall cannot call for a flood of physics steps.
    float unscaled = std::min(std::max(unscaledFrameTime, 0.0f), Time::kMaxFrameTime);
    t.unscaledDeltaTime = unscaled;
    t.realDeltaTime = realFrameTime >= 0 ? realFrameTime : unscaled;
    t.unscaledTime += unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;
}

void RunPhysicsSteps(Scene& scene) {
    Time::State& t = Time::s();
    t.accumulator += t.deltaTime;
    // Leftover time carries over: with a fixed step of 0.02 and 0.05 accumulated, two steps run
    // and 0.01 waits for the next frame.
    while (t.fixedDeltaTime > 0 && t.accumulator >= t.fixedDeltaTime) {
        t.inFixedStep = true;
        scene.RunStarts();
        scene.RunFixedUpdate();
        scene.StepPhysics(t.fixedDeltaTime);
        t.inFixedStep = false;
        t.accumulator -= t.fixedDeltaTime;
    }
    // At time scale 0 nothing accumulates, so a pause resumes without a burst of steps.
    if (t.fixedDeltaTime <= 0) t.accumulator = 0;
}

}  // namespace

void Engine::SetRenderHook(std::function<void()> hook) { TheHooks().render = std::move(hook); }
void Engine::SetEndOfFrameHook(std::function<void()> hook) { TheHooks().endOfFrame = std::move(hook); }
void Engine::SetInputHook(std::function<void()> hook) { TheHooks().input = std::move(hook); }

void Engine::Frame(float unscaledFrameTime, float realFrameTime) {
    Time::State& t = Time::s();
    ++t.frameCount;
    Scene* scene = Scene::active();
    if (TheHooks().input) TheHooks().input();
    Input::BeginFrame();
    if (scene) scene->DispatchInput();
    AdvanceClock(unscaledFrameTime, realFrameTime);
    if (scene) {
        RunPhysicsSteps(*scene);
        scene->RunStarts();
        scene->RunUpdate();
        scene->RunScheduled();
        scene->RunLateUpdate();
        scene->FrameEnd(Time::deltaTime());
    }
    if (TheHooks().render) TheHooks().render();
    // Read again, because game code or the render hook may have changed the active scene since the
    // frame began.
    scene = Scene::active();
    if (scene) scene->RunEndOfFrame();
    if (TheHooks().endOfFrame) TheHooks().endOfFrame();
}

}  // namespace platform
