/*
 * Keeps the body registered with its scene's PhysicsWorld between enable and disable, and sorts
 * force calls by mode: some change the velocities at once, the others add up in pending fields
 * until they are consumed elsewhere. Position and rotation are not stored here but read from and
 * written to the transform.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/content/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

void Rigidbody::OnEnable() {
    if (Scene* s = scene()) s->GetSystem<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Looks the world up through a pointer, so a scene without one has nothing to remove.
    if (Scene* s = scene())
        if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->RemoveBody(*this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic) return;
    // A zero or negative mass counts as 0.001, which keeps the impulse division finite.
    float m = mass > 0 ? mass : 1e-3f;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Acceleration:
            // Scaled by mass so that both modes share one sum in force units: acceleration 3 on
            // mass 2 adds 6.
            pendingForce_ += force * m;
            break;
        case ForceMode::Impulse:
            velocity += force / m;
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            // Angular acceleration and impulse keep their own sums, since converting them to
            // torque would take the inertia, which is not held here.
            pendingAngularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            pendingTorqueImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

void Rigidbody::MovePosition(const Vector3& p) { transform()->SetPosition(p); }
void Rigidbody::MoveRotation(const Quaternion& q) { transform()->SetRotation(q); }
Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& r) {
    r.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity)
        .Field("angularVelocity", &Rigidbody::angularVelocity);
}

}  // namespace platform
