/*
 * Ties a joint's presence in the scene's physics world to its being enabled, and names its
 * settings for reflection. The joint is not solved here; PhysicsWorld is handed the component
 * itself.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/content/Reflection.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Scene.h"

namespace platform {

void CharacterJoint::OnEnable() {
    if (Scene* s = scene()) s->GetSystem<PhysicsWorld>().AddJoint(*this);
}

void CharacterJoint::OnDisable() {
    // Either the scene or its physics world may be absent, and then there is nothing to unregister
    // from.
    if (Scene* s = scene())
        if (PhysicsWorld* w = s->FindSystem<PhysicsWorld>()) w->RemoveJoint(*this);
}

// If OnDisable has already run, RemoveJoint is called a second time for the same joint.
void CharacterJoint::OnDestroy() { OnDisable(); }

void CharacterJoint::Reflect(TypeBuilder<CharacterJoint>& r) {
    r.Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}

}  // namespace platform
