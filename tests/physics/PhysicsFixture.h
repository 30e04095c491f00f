/*
 * Gives physics tests a scene to work in, with helpers that spawn colliders, ground and bodies, a
 * component that records contact reports, and Tick to advance the simulation. SetUp registers the
 * physics module, resets the shared settings and time, and makes the fixture's scene the active
 * one. Tests then spawn and configure objects, call Tick, and read transforms, bodies or the log.
 * TearDown empties the scene and resets the settings, so a changed layer rule doesn't reach the
 * next test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace physics_test {

using namespace platform;

// Writes down every contact report its object receives, as "enter Other", "stay Other", ...
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& c) override { events.push_back("enter " + c.gameObject()->name()); }
    void OnTriggerStay(Collider& c) override { events.push_back("stay " + c.gameObject()->name()); }
    void OnTriggerExit(Collider& c) override { events.push_back("exit " + c.gameObject()->name()); }
    void OnCollisionEnter(Collision& c) override {
        events.push_back("collide " + c.collider->gameObject()->name());
        lastCollision = c;
    }
    // Hands over the events and leaves the log empty, so the next call returns just what has
    // arrived since.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    Collision lastCollision;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPhysicsModule();
        PhysicsSettings::Get().Reset();
        Time::Reset();
        Scene::SetActive(&scene);
    }
    void TearDown() override {
        // Objects go while their scene is still active. The active pointer is cleared next,
        // because the scene member is destroyed with the fixture soon after.
        scene.Clear();
        Scene::SetActive(nullptr);
        PhysicsSettings::Get().Reset();
    }

    GameObject* Spawn(const std::string& name, const Vector3& position, Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        // This is the world position, set after parenting, so a parent's own place doesn't shift
        // it.
        go->transform()->SetPosition(position);
        return go;
    }
    BoxCollider* SpawnBox(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1},
                          bool trigger = false, int layer = 0) {
        GameObject* go = Spawn(name, position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = trigger;
        return box;
    }
    SphereCollider* SpawnSphere(const std::string& name, const Vector3& position, float radius, bool trigger = false,
                                int layer = 0) {
        GameObject* go = Spawn(name, position);
        go->SetLayer(layer);
        auto* s = go->AddComponent<SphereCollider>();
        s->radius = radius;
        s->isTrigger = trigger;
        return s;
    }
    // A flat square of ground at height y, 2 * half wide.
    MeshCollider* SpawnGround(float y, float half = 50) {
        GameObject* go = Spawn("Ground", {0, y, 0});
        auto* m = go->AddComponent<MeshCollider>();
        // Two triangles share the diagonal from corner 0 to corner 2. For both, (b - a) x (c - a)
        // points to +y; swapping two indices would turn that triangle to face down.
        m->SetMesh({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}}, {0, 2, 1, 0, 3, 2});
        return m;
    }
    Rigidbody* AddBody(GameObject* go, bool kinematic, bool gravity = true, float mass = 1) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = kinematic;
        rb->useGravity = gravity;
        rb->mass = mass;
        return rb;
    }
    // Takes a body or a collider alike, since the log goes on the owning object. Attach it before
    // the Tick whose contacts matter.
    ContactLog* Log(Component* c) { return c->gameObject()->AddComponent<ContactLog>(); }

    // Physics steps as the frame runs them: Start, FixedUpdate, then the simulation and its reports.
    void Tick(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            // Repeated for each step, so that components added between ticks get their Start
            // before their first FixedUpdate.
            scene.RunStarts();
            scene.RunFixedUpdate();
            // With this fixed step, Tick(50) is one second of simulated time.
            scene.StepPhysics(0.02f);
        }
    }
    PhysicsWorld& world() { return scene.GetSystem<PhysicsWorld>(); }

    Scene scene{"physics test"};
};

}  // namespace physics_test
