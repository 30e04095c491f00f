// Instantiating a 30-object template whose components refer into it and outside it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/runtime/Time.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"

namespace {

using namespace platform;

// Carries no references, so it stands for the plain data on each template object, while Rig
// supplies the references.
class Part : public Component {
public:
    float health = 10;
    int team = 1;
    static void Reflect(TypeBuilder<Part>& r) { r.Field("health", &Part::health).Field("team", &Part::team); }
};

class Rig : public Component {
public:
    Ref<GameObject> muzzle;
    Ref<Part> core;
    Ref<GameObject> target;  // outside the template
    std::vector<Ref<GameObject>> wheels;
    float speed = 3;
    static void Reflect(TypeBuilder<Rig>& r) {
        r.Field("muzzle", &Rig::muzzle)
            .Field("core", &Rig::core)
            .Field("target", &Rig::target)
            .Field("wheels", &Rig::wheels)
            .Field("speed", &Rig::speed);
    }
};

constexpr int kClones = 1000;

// Root > 5 limbs > 4 joints each (26 objects) + 4 wheels on the root: 30 objects, a Part on
// each, and a Rig on the root and on every limb.
GameObject* BuildTemplate(Scene& store, GameObject* outside) {
    GameObject* root = store.CreateGameObject("Tank");
    root->AddComponent<Part>();
    std::vector<Ref<GameObject>> wheels;
    for (int w = 0; w < 4; ++w) {
        GameObject* wheel = store.CreateGameObject("Wheel" + std::to_string(w), root->transform());
        wheel->AddComponent<Part>();
        wheels.push_back(wheel);
    }
    Rig* rootRig = root->AddComponent<Rig>();
    for (int l = 0; l < 5; ++l) {
        GameObject* limb = store.CreateGameObject("Limb" + std::to_string(l), root->transform());
        Part* core = limb->AddComponent<Part>();
        GameObject* last = limb;
        // Each joint is parented to the one before, so a limb is a chain and `last` ends at its
        // tip, which becomes the rig's muzzle.
        for (int j = 0; j < 4; ++j) {
            last = store.CreateGameObject("Joint" + std::to_string(j), last->transform());
            last->transform()->SetLocalPosition({0, 0, 0.5f});
            last->AddComponent<Part>();
        }
        Rig* rig = limb->AddComponent<Rig>();
        rig->muzzle = last;
        rig->core = core;
        rig->target = outside;
        // The six rigs each hold the same four refs, 24 in all. For a limb the wheels lie outside
        // its own subtree but still inside the template.
        rig->wheels = wheels;
        // The root borrows the tip of limb 0, five levels down.
        if (l == 0) rootRig->muzzle = last;
    }
    rootRig->core = root->GetComponent<Part>();
    rootRig->target = outside;
    rootRig->wheels = wheels;
    return root;
}

struct Fixture {
    // Members are destroyed in reverse order, so the live scene goes before the store that holds
    // the template. The scene is a pointer so that it can be made after the registrations and
    // Time::Reset.
    Scene store{"templates", true};
    std::unique_ptr<Scene> scene;
    GameObject* tpl = nullptr;
    std::vector<GameObject*> clones;

    Fixture() {
        RegisterCoreModule();
        RegisterType<Part>("Part");
        RegisterType<Rig>("Rig");
        Time::Reset();
        scene = std::make_unique<Scene>("Bench");
        Scene::SetActive(scene.get());
        tpl = BuildTemplate(store, scene->CreateGameObject("Base"));
        // Spawn pushes exactly this many and clear() keeps the capacity, so the timed loop does
        // not pay for growing the vector.
        clones.reserve(kClones);
    }
    // Runs before the members are destroyed, so the active scene is unset while the scene still
    // exists.
    ~Fixture() { Scene::SetActive(nullptr); }
    void Spawn() {
        for (int i = 0; i < kClones; ++i)
            clones.push_back(scene->Instantiate(*tpl, {static_cast<float>(i), 0, 0}, Quaternion::identity()));
    }
    // Lets the clones live through a frame, as in play, then destroys them in the next one.
    void SettleThenDestroyAll() {
        Engine::Frame(1.0f / 60);
        DestroyAll();
    }
    // The pointers are dropped last: left in the list, they would be passed to Destroy again in
    // the next iteration.
    void DestroyAll() {
        for (GameObject* c : clones) scene->Destroy(c);
        scene->RunEndOfFrame();
        clones.clear();
    }
};

// An inverted rate gives seconds per item: an iteration of 3 ms shows 3 us per clone and 100 ns
// per object. The 30 must follow the object count of BuildTemplate.
void Report(benchmark::State& state) {
    using C = benchmark::Counter;
    state.counters["per_clone"] = C(kClones, C::kIsIterationInvariantRate | C::kInvert);
    state.counters["per_object"] = C(kClones * 30.0, C::kIsIterationInvariantRate | C::kInvert);
}

// One iteration: 1,000 instances of the template.
void BM_Instantiate1000(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.Spawn();
        state.PauseTiming();
        f.SettleThenDestroyAll();
        state.ResumeTiming();
    }
    Report(state);
}

// One iteration: destroying 1,000 instances at the end of a frame.
void BM_Destroy1000(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        state.PauseTiming();
        f.Spawn();
        // Off the clock, so that the clones have lived through a frame before the measured
        // destruction, as in BM_Instantiate1000.
        Engine::Frame(1.0f / 60);
        state.ResumeTiming();
        f.DestroyAll();
    }
    Report(state);
}

BENCHMARK(BM_Instantiate1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Destroy1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
