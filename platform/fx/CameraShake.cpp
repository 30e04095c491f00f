/*
 * Moves a camera around a rest pose by an amount that follows a decaying stress level. AddStress
 * and SetStress change only the stress; LateUpdate then finds the rest pose, drains the stress,
 * samples the noise and writes the shaken pose. The written pose is remembered, so that
 * TakeRestPose and OnDisable can tell the shake's own movement from someone else's.
 */
#include "platform/fx/CameraShake.h"

#include <cmath>
#include <cstdint>

#include "platform/content/Reflection.h"
#include "platform/math/Mathf.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

// Smooth noise in -1..1: gradients at whole numbers, blended between them.
float Gradient(uint32_t seed, int i) {
    // Unsigned arithmetic wraps, so a seed and index give the same gradient each time. The low 16
    // bits map 0 to -1 and 65535 to 1.
    uint32_t h = static_cast<uint32_t>(i) * 374761393u + seed * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffff) / 32767.5f - 1.0f;
}

float Noise(uint32_t seed, float t) {
    int i = static_cast<int>(std::floor(t));
    float f = t - static_cast<float>(i);
    float a = Gradient(seed, i) * f, b = Gradient(seed, i + 1) * (f - 1.0f);
    float s = f * f * (3.0f - 2.0f * f);
    // Gradients 1 and -1 blend to 0.5 halfway between whole numbers, so doubling fills the range
    // -1..1.
    return Mathf::Clamp((a + (b - a) * s) * 2.0f, -1.0f, 1.0f);
}

}  // namespace

void CameraShake::AddStress(float amount) { SetStress(stress_ + amount); }
void CameraShake::SetStress(float value) { stress_ = Mathf::Clamp01(value); }

// The floor on the exponent matters at zero stress: pow(0, 0) is 1, which would be a full shake at
// rest. Stress 0.5 with exponent 2 gives 0.25.
float CameraShake::shake() const { return std::pow(stress_, std::max(exponent, 0.01f)); }

void CameraShake::TakeRestPose() {
    Transform* t = transform();
    // Unless the pose is exactly what the shake wrote, someone moved the camera: that is the new rest.
    if (hasRest_ && t->localPosition() == writtenPosition_ && t->localRotation() == writtenRotation_) return;
    restPosition_ = t->localPosition();
    restRotation_ = t->localRotation();
    hasRest_ = true;
}

void CameraShake::LateUpdate() {
    TakeRestPose();
    float dt = Time::deltaTime();
    noiseTime_ += dt * frequency;
    SetStress(stress_ - decayRate * dt);
    float s = shake();
    offset_ = Vector3{maxOffset.x * Noise(1, noiseTime_), maxOffset.y * Noise(2, noiseTime_),
                      maxOffset.z * Noise(3, noiseTime_)} *
              s;
    angles_ = Vector3{maxAngles.x * Noise(4, noiseTime_), maxAngles.y * Noise(5, noiseTime_),
                      maxAngles.z * Noise(6, noiseTime_)} *
              s;
    Transform* t = transform();
    t->SetLocalPosition(restPosition_ + restRotation_ * offset_);
    t->SetLocalRotation(restRotation_ * Quaternion::Euler(angles_));
    // Reading the transform back records what it really holds, which the exact comparison in
    // TakeRestPose relies on.
    writtenPosition_ = t->localPosition();
    writtenRotation_ = t->localRotation();
}

void CameraShake::OnDisable() {
    // Leave the camera at rest, unless someone has moved it since the last shake.
    Transform* t = transform();
    if (hasRest_ && t->localPosition() == writtenPosition_ && t->localRotation() == writtenRotation_) {
        t->SetLocalPosition(restPosition_);
        t->SetLocalRotation(restRotation_);
    }
    // Makes the next LateUpdate take a fresh rest pose.
    hasRest_ = false;
    offset_ = angles_ = Vector3{};
}

void CameraShake::Reflect(TypeBuilder<CameraShake>& r) {
    r.Order(1000);  // after everything that moves the camera
    r.Field("maxOffset", &CameraShake::maxOffset);
    r.Field("maxAngles", &CameraShake::maxAngles);
    r.Field("frequency", &CameraShake::frequency);
    r.Field("decayRate", &CameraShake::decayRate);
    r.Field("exponent", &CameraShake::exponent);
    r.Field("stress", &CameraShake::stress_, &CameraShake::SetStress);
    r.Method("AddStress", &CameraShake::AddStress);
}

}  // namespace platform
