#pragma once
#include <cmath>
#include <vector>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;

// Queries and settings of the active scene's physics. Queries see the transforms as they are at
// the moment of the call; they include trigger volumes and skip disabled colliders and inactive
// objects. A ray that starts inside a volume does not hit that volume.
class Physics {
public:
    static constexpr int AllLayers = ~0;

    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                        RaycastHit& hit);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = INFINITY,
                        int layerMask = AllLayers);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY, int layerMask = AllLayers);
    // Colliders whose volumes touch the sphere, in no particular order.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers);
    // The same into `results` (cleared first); returns the count.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                                     int layerMask = AllLayers);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
};

}  // namespace platform
