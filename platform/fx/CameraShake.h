#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

// Shakes its object (the main camera) by a stress level in 0..1: every shot adds stress, the
// shake's size grows with stress^exponent (stress squared by default) so small knocks stay
// gentle, and stress drains at decayRate per scaled second. The shake is an offset and a
// rotation around the rest pose, in the camera's own axes; whoever moves the camera moves the
// rest pose.
class CameraShake : public Component {
public:
    Vector3 maxOffset{0.25f, 0.25f, 0.1f};  // world units at full shake
    Vector3 maxAngles{2.0f, 2.0f, 4.0f};    // degrees (pitch, yaw, roll) at full shake
    float frequency = 20.0f;                // how fast the shake wanders
    float decayRate = 1.0f;                 // stress lost per second
    float exponent = 2.0f;

    float stress() const { return stress_; }
    // Adds to the stress, clamped to 0..1.
    void AddStress(float amount);
    void SetStress(float value);
    // stress^exponent, the fraction of the full shake.
    float shake() const;
    // The offset and angles applied in the last frame.
    const Vector3& currentOffset() const { return offset_; }
    const Vector3& currentAngles() const { return angles_; }

    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<CameraShake>& r);

private:
    void TakeRestPose();

    float stress_ = 0.0f;
    float noiseTime_ = 0.0f;
    bool hasRest_ = false;
    Vector3 restPosition_, writtenPosition_, offset_, angles_;
    Quaternion restRotation_, writtenRotation_;
};

}  // namespace platform
