// One physics step of a crowded battlefield: kinematic trigger boxes driving through sphere sensors,
// and the short ray casts of pooled bullets.
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

constexpr int kSensors = 300;
// Side of the square field, centred on the origin: x and z start in -150 to 150.
constexpr float kField = 300;
// Indices into the settings.layers list set by Battlefield, so the two must change together. The
// ray mask shifts by the same index: 1 << 1 = 2.
constexpr int kEnemyLayer = 1, kSensorLayer = 2;
constexpr int kRays = 10000;

// A sensor as the game uses one: it listens to enter and exit reports only.
class CountingSensor : public Component {
public:
    int inside = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// A deterministic sequence in [0, 1).
struct Sequence {
    // Each Sequence starts from the same seed, so runs are repeatable and two instances yield the
    // same numbers.
    uint32_t state = 12345;
    float Next() {
        // Unsigned arithmetic wraps at 2^32. The top 24 bits fit a float exactly, so the largest
        // result is 16777215 / 16777216, below 1. The first call gives about 0.0204.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

struct Battlefield {
    Scene scene{"bench"};
    std::vector<Transform*> bodies;
    std::vector<Vector3> headings;
    Sequence random;

    explicit Battlefield(int bodyCount) {
        RegisterPhysicsModule();
        PhysicsSettings& settings = PhysicsSettings::Get();
        settings.Reset();
        settings.layers = {"Default", "Enemy", "Sensor"};
        // With enemies and sensors each deaf to their own kind, the pairs left among these objects
        // are enemy against sensor.
        settings.SetInteract(kEnemyLayer, kEnemyLayer, false);
        settings.SetInteract(kSensorLayer, kSensorLayer, false);
        Scene::SetActive(&scene);
        // Sensors draw from the sequence before the bodies, so they stand in the same places
        // whatever bodyCount is.
        for (int i = 0; i < kSensors; ++i) {
            GameObject* go = scene.CreateGameObject("Sensor");
            go->SetLayer(kSensorLayer);
            go->transform()->SetPosition(RandomPoint());
            auto* sphere = go->AddComponent<SphereCollider>();
            // A circle of this radius covers about 1,963 of the field's 90,000 square units, so
            // 300 of them overlap about 6.5 deep away from the edges.
            sphere->radius = 25;
            sphere->isTrigger = true;
            go->AddComponent<CountingSensor>();
        }
        for (int i = 0; i < bodyCount; ++i) {
            GameObject* go = scene.CreateGameObject("Enemy");
            go->SetLayer(kEnemyLayer);
            go->transform()->SetPosition(RandomPoint());
            auto* box = go->AddComponent<BoxCollider>();
            box->size = {2, 2, 4};
            box->isTrigger = true;
            go->AddComponent<Rigidbody>()->isKinematic = true;
            bodies.push_back(go->transform());
            float a = random.Next() * 6.2831853f;
            headings.push_back(Vector3{std::cos(a), 0, std::sin(a)} * 0.1f);  // 5 units per second
        }
        // Takes the first step, with its burst of new overlaps, outside the measured loop.
        Step();
    }
    ~Battlefield() {
        // Clears the objects while their scene is still active and the layer settings still hold.
        scene.Clear();
        Scene::SetActive(nullptr);
        PhysicsSettings::Get().Reset();
    }

    // Braces evaluate left to right, so x takes the first number and z the second. A first draw of
    // 0.0204 gives x of about -143.9.
    Vector3 RandomPoint() { return {(random.Next() - 0.5f) * kField, 1, (random.Next() - 0.5f) * kField}; }

    void MoveBodies() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            Vector3 p = bodies[i]->localPosition() + headings[i];
            // The overshoot is kept and only the heading turns: 150.05 moving at +0.1 is stored,
            // and the next move returns to 149.95.
            if (std::fabs(p.x) > kField / 2) headings[i].x = -headings[i].x;
            if (std::fabs(p.z) > kField / 2) headings[i].z = -headings[i].z;
            bodies[i]->SetLocalPosition(p);
        }
    }
    void Step() { scene.StepPhysics(0.02f); }
};

void BM_PhysicsStep(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        field.MoveBodies();
        field.Step();
    }
    PhysicsWorld& world = field.scene.GetSystem<PhysicsWorld>();
    // A single reading after the last step, not an average over the run.
    state.counters["pairs"] = static_cast<double>(world.pairCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Bullets: 2-unit segments from points on the field in all directions, against enemy boxes only.
void BM_BulletRays(benchmark::State& state) {
    Battlefield field(static_cast<int>(state.range(0)));
    std::vector<Vector3> origins, directions;
    Sequence random;
    for (int i = 0; i < kRays; ++i) {
        // Origins continue the field's sequence after the bodies, so they vary with the body
        // count; directions use a fresh one and do not. Rays run level at height 1, the height of
        // the box centres.
        origins.push_back(field.RandomPoint());
        float a = random.Next() * 6.2831853f;
        directions.push_back({std::cos(a), 0, std::sin(a)});
    }
    int hits = 0;
    for (auto _ : state) {
        field.MoveBodies();  // the first ray after the move brings the world up to date
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
            hits += Physics::Raycast(origins[static_cast<size_t>(i)], directions[static_cast<size_t>(i)], 2,
                                     1 << kEnemyLayer, hit);
    }
    benchmark::DoNotOptimize(hits);
    // The total spans all iterations, so dividing gives the mean hits for one batch of rays.
    state.counters["hits_per_batch"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kRays);  // Time is per batch of 10,000 rays
}
BENCHMARK(BM_BulletRays)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
