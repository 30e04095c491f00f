/*
 * Registers the collider, body and joint types under their content names and connects the
 * "physics" project section to LoadPhysicsSettings.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/content/ProjectSettings.h"
#include "platform/content/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void RegisterPhysicsModule() {
    // Collider has pure virtual methods and cannot be created itself; it is registered ahead of
    // the four shapes that name it as their base.
    RegisterType<Collider>("Collider");
    RegisterType<BoxCollider, Collider>("BoxCollider");
    RegisterType<SphereCollider, Collider>("SphereCollider");
    RegisterType<CapsuleCollider, Collider>("CapsuleCollider");
    RegisterType<MeshCollider, Collider>("MeshCollider");
    RegisterType<Rigidbody>("Rigidbody");
    RegisterType<CharacterJoint>("CharacterJoint");
    ProjectSettings::RegisterSection(
        "physics", [](const nlohmann::json& section, ContentErrors& errors) { LoadPhysicsSettings(section, errors); });
}

}  // namespace platform
