// The engine's frame with many updating components: the per-object cost of a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/content/Reflection.h"
#include "platform/input/Input.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

// Drifts its object along a velocity: a typical small Update that reads time and a transform.
class Drifter : public Component {
public:
    Vector3 velocity{0.1f, 0, 0.2f};
    void Update() override {
        transform()->SetLocalPosition(transform()->localPosition() + velocity * Time::deltaTime());
    }
};

// The same work spread over the three per-frame hooks.
class BusyDrifter : public Drifter {
public:
    float fixedTotal = 0, lateTotal = 0;
    void FixedUpdate() override { fixedTotal += Time::deltaTime(); }
    void LateUpdate() override { lateTotal += transform()->localPosition().x; }
};

template <class T>
std::unique_ptr<Scene> MakeScene(int objects) {
    RegisterCoreModule();
    RegisterType<Drifter>("Drifter");
    RegisterType<BusyDrifter, Drifter>("BusyDrifter");
    Time::Reset();
    Input::Reset();
    auto scene = std::make_unique<Scene>("Bench");
    Scene::SetActive(scene.get());
    for (int i = 0; i < objects; ++i) scene->CreateGameObject("Object" + std::to_string(i))->AddComponent<T>();
    Engine::Frame(1.0f / 60);  // Start everyone outside the measured frames
    return scene;
}

template <class T>
void RunFrames(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::unique_ptr<Scene> scene = MakeScene<T>(objects);
    for (auto _ : state) Engine::Frame(1.0f / 60);
    // Seconds per object per frame (shown in the time unit of the table).
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Scene::SetActive(nullptr);
}

void BM_FrameLoop_Update(benchmark::State& state) { RunFrames<Drifter>(state); }

// As many again inactive (a pool waiting to be used): they should cost the frame nothing.
void BM_FrameLoop_WithAsManyAsleep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    std::unique_ptr<Scene> scene = MakeScene<BusyDrifter>(2 * objects);
    for (int i = 0; i < objects; ++i) scene->roots()[static_cast<size_t>(2 * i + 1)]->gameObject()->SetActive(false);
    Engine::Frame(1.0f / 60);
    for (auto _ : state) Engine::Frame(1.0f / 60);
    state.counters["per_active"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Scene::SetActive(nullptr);
}
void BM_FrameLoop_AllHooks(benchmark::State& state) { RunFrames<BusyDrifter>(state); }

// Unloading a scene of updating objects (every object a root, as spawned enemies are).
void BM_SceneUnload(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<Scene> scene = MakeScene<Drifter>(objects);
        state.ResumeTiming();
        scene->Clear();
    }
    state.counters["per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Scene::SetActive(nullptr);
}

BENCHMARK(BM_SceneUnload)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameLoop_Update)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoop_AllHooks)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoop_WithAsManyAsleep)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
