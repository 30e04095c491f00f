/*
 * Checks a camera shake driven by a stress value between 0 and 1, whose square sets how far the
 * camera is moved. The tests raise or set the stress, advance frames with Tick and compare the
 * camera with the pose it would have without the shake. The shake is an offset on top of that
 * pose, so it has to follow a camera moved by other code, and leave the exact pose behind once the
 * stress is gone or the component is switched off.
 */
#include <gtest/gtest.h>

#include "platform/fx/CameraShake.h"
#include "platform/fx/FxModule.h"
#include "platform/runtime/Time.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

// Moves the camera as a camera controller would, before the shake runs.
class Dolly : public Component {
public:
    Vector3 target{0, 10, -5};
    // Writes an absolute position each frame, which wipes out the last frame's shake, so the
    // offset has to be added anew and can never build up.
    void Update() override { transform()->SetPosition(target); }
};

class Shake : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterFxModule();
        shake = Spawn<CameraShake>("Main Camera");
        rest = {2, 20, -15};
        restRotation = Quaternion::Euler(50, 10, 0);
        // The pose is set after the component exists but before any frame has run, so the shake
        // has to take this as its rest.
        shake->transform()->SetPositionAndRotation(rest, restRotation);
    }
    CameraShake* shake = nullptr;
    Vector3 rest;
    Quaternion restRotation;
};

TEST_F(Shake, FiveShotsOfAFifthSaturateTheStressAtOne) {
    // Five times 0.2 reaches the limit of 1; the sixth would make 1.2 and is cut back.
    for (int i = 0; i < 5; ++i) shake->AddStress(0.2f);
    EXPECT_EQ(1.0f, shake->stress());
    shake->AddStress(0.2f);
    EXPECT_EQ(1.0f, shake->stress()) << "clamped";
    EXPECT_EQ(1.0f, shake->shake());
    shake->SetStress(0.5f);
    EXPECT_FLOAT_EQ(0.25f, shake->shake()) << "the shake grows with stress squared";
    // 0.5 - 3 would be -2.5, so this covers the lower limit of 0.
    shake->AddStress(-3);
    EXPECT_EQ(0.0f, shake->stress());
}

TEST_F(Shake, TheOffsetScalesWithStressSquared) {
    CameraShake* half = Spawn<CameraShake>("Other");
    // Without decay both stresses stay put, so the ratio holds in every frame: 0.5 squared is
    // 0.25, a quarter of the full offset. This needs both shakes to follow the same motion at the
    // same time.
    shake->decayRate = half->decayRate = 0;
    shake->SetStress(1);
    half->SetStress(0.5f);
    float biggest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Tick();
        Vector3 full = shake->currentOffset(), quarter = half->currentOffset();
        EXPECT_NEAR(full.x * 0.25f, quarter.x, 1e-5f);
        EXPECT_NEAR(full.z * 0.25f, quarter.z, 1e-5f);
        EXPECT_LE(std::fabs(full.x), shake->maxOffset.x + 1e-6f);
        EXPECT_LE(std::fabs(shake->currentAngles().z), shake->maxAngles.z + 1e-6f);
        // Two offsets of zero would satisfy the ratio and the limits above, so the largest one
        // seen is kept to prove that the camera moved at all.
        biggest = std::max(biggest, full.magnitude());
    }
    EXPECT_GT(biggest, 0.05f) << "a full shake visibly moves the camera";
}

TEST_F(Shake, StressDrainsOverScaledTimeAndTheCameraSettlesAtRest) {
    shake->decayRate = 1;
    shake->SetStress(1);
    // 30 frames of 1/60 s make half a second; at a decay of 1 per second, half of the stress is
    // left.
    Tick(30);
    EXPECT_NEAR(0.5f, shake->stress(), 1e-3f);
    EXPECT_GT(Vector3::Distance(rest, shake->transform()->position()), 0.0f) << "shaking";
    Time::SetTimeScale(0);
    Vector3 frozen = shake->transform()->position();
    Tick(30);
    EXPECT_NEAR(0.5f, shake->stress(), 1e-3f) << "a paused game does not drain it";
    EXPECT_EQ(frozen, shake->transform()->position());
    Time::SetTimeScale(2);
    // At double speed 16 frames count as 0.53 s, just enough to drain the remaining 0.5. The pose
    // is then compared exactly, so no trace of the offset may remain.
    Tick(16);
    EXPECT_EQ(0.0f, shake->stress());
    EXPECT_EQ(rest, shake->transform()->position());
    EXPECT_EQ(restRotation, shake->transform()->rotation());
}

TEST_F(Shake, ItShakesAroundWhereverTheCameraIsMoved) {
    Dolly* dolly = shake->gameObject()->AddComponent<Dolly>();
    shake->decayRate = 2;
    shake->SetStress(1);
    // After 10 frames at a decay of 2 the stress is still about 0.67, so the camera has to be off
    // the target, yet by no more than the largest offset.
    Tick(10);
    EXPECT_GT(Vector3::Distance(dolly->target, shake->transform()->position()), 0.0f);
    EXPECT_LT(Vector3::Distance(dolly->target, shake->transform()->position()), shake->maxOffset.magnitude() + 1e-4f);
    Tick(60);
    EXPECT_EQ(dolly->target, shake->transform()->position());
    // With the Dolly off nothing else puts the camera back, and no Tick follows the switch-off
    // below, so disabling the shake has to take its offset away at once.
    dolly->SetEnabled(false);
    shake->SetStress(1);
    Tick(5);
    shake->SetEnabled(false);
    EXPECT_EQ(dolly->target, shake->transform()->position()) << "switched off mid-shake it leaves the camera at rest";
}

}  // namespace
}  // namespace platform
