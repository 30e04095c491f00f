#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The ray of a perspective camera at `position` looking along `rotation`'s forward axis through a
// screen point (pixels, origin bottom-left); it starts on the near plane.
Ray ScreenPointToRay(const Vector3& position, const Quaternion& rotation, float verticalFovDegrees,
                     const Vector2& screenSize, const Vector2& screenPoint, float nearClip = 0.3f);

}  // namespace platform
