/*
 * Turns a screen pixel into a world-space ray by converting its offset from the screen center to
 * camera space and rotating that into the world.
 */
#include "platform/math/Ray.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace platform {

Ray ScreenPointToRay(const Vector3& position, const Quaternion& rotation, float verticalFovDegrees,
                     const Vector2& screenSize, const Vector2& screenPoint, float nearClip) {
    float w = screenSize.x > 0 ? screenSize.x : 1, h = screenSize.y > 0 ? screenSize.y : 1;
    float tanHalf = std::tan(verticalFovDegrees * 0.5f * Mathf::Deg2Rad);
    // On an 800x600 screen, point (800, 300) gives x = tanHalf * 4/3 and y = 0. With z = 1, local
    // * nearClip lies on the near plane.
    Vector3 local{(2 * screenPoint.x / w - 1) * tanHalf * (w / h), (2 * screenPoint.y / h - 1) * tanHalf, 1};
    Vector3 origin = position + rotation * (local * nearClip);
    return Ray(origin, rotation * local);
}

}  // namespace platform
