/*
 * Forwards the static physics calls to two places: queries go to the active scene's world, looked
 * up afresh on each call, while layer rules and gravity go to PhysicsSettings. Without an active
 * scene or world, ray casts return false and sphere overlaps find nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

namespace {
PhysicsWorld* ActiveWorld() {
    Scene* s = Scene::active();
    return s ? PhysicsWorld::Of(*s) : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    PhysicsWorld* w = ActiveWorld();
    // With no world, hit is not written, so callers should read it only after a true result.
    return w && w->Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> out;
    OverlapSphereNonAlloc(center, radius, out, layerMask);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                   int layerMask) {
    // Cleared before the world lookup, so a reused vector holds no colliders from an earlier query
    // even when 0 is returned for lack of a world.
    results.clear();
    PhysicsWorld* w = ActiveWorld();
    return w ? w->OverlapSphere(center, radius, layerMask, results) : 0;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    // The settings record which layers interact, the opposite of ignoring, so the flag is inverted
    // here and again in the getter.
    PhysicsSettings::Get().SetInteract(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return !PhysicsSettings::Get().Interact(layerA, layerB);
}

Vector3 Physics::gravity() { return PhysicsSettings::Get().gravity; }

void Physics::SetGravity(const Vector3& g) { PhysicsSettings::Get().SetGravity(g); }

}  // namespace platform
