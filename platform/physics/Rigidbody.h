#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ForceMode.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class PhysicsWorld;

// A body moved by the simulation (dynamic) or by game code (kinematic). A dynamic body's shape is
// the solid colliders of its object and of its descendants that have no body of their own.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    Vector3 velocity;         // world units per second; written back after each step
    Vector3 angularVelocity;  // radians per second about world axes

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Moves the object at once; the body follows at the next step.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    Vector3 position() const;
    Quaternion rotation() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Rigidbody>& r);

private:
    friend class PhysicsWorld;
    int slot_ = -1;
    Vector3 pendingForce_, pendingTorque_, pendingTorqueImpulse_, pendingAngularAcceleration_;
};

}  // namespace platform
