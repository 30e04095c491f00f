/*
 * Ties a collider's registration in the scene's PhysicsWorld to its enabled state, and finds the
 * body it moves with.
 */
#include "platform/physics/Collider.h"

#include "platform/content/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

void Collider::OnEnable() {
    if (Scene* s = scene()) s->GetSystem<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisable() {
    if (Scene* s = scene())
        if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->RemoveCollider(*this);
}

void Collider::OnDestroy() { OnDisable(); }

Rigidbody* Collider::attachedRigidbody() const {
    // A slot means the collider is registered, so the world is asked first; the walk below covers
    // the other cases.
    if (slot_ >= 0)
        if (PhysicsWorld* w = scene()->FindSystem<PhysicsWorld>()) return w->AttachedBody(*this);
    // Going upwards from the collider's own object makes the nearest body win; a disabled one is
    // passed over and the search continues above it.
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
                if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Vector3 Collider::WorldCenter(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
    return position + rotation * Vector3::Scale(scale, center);
}

void Collider::Reflect(TypeBuilder<Collider>& r) {
    r.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

}  // namespace platform
