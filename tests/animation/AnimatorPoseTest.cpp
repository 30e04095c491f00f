/*
 * Checks how clips move the transforms of an object and its children. The fixture adds a Spine
 * with an Arm below Unit, and the tests step a clip in quarter seconds and compare local positions
 * and rotations with values worked out from the keys. They also cover a missing bone, looping,
 * channels without keys and a disabled animator.
 */
#include <gtest/gtest.h>

#include "AnimatorFixture.h"
#include "platform/scene/Transform.h"

namespace platform::animationtest {
namespace {

// Bone paths start at the animator's object, and an empty path means that object itself. Spine/Leg
// is never created, so it stands for a missing bone.
const char* kWave = R"({
    "states": [
        { "name": "Wave", "length": 1, "bones": [
            { "bone": "Spine/Arm",
              "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [2, 0, 0] } ],
              "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [0, 90, 0] } ] },
            { "bone": "", "position": [ { "time": 0.25, "value": [0, 1, 0] }, { "time": 0.75, "value": [0, 3, 0] } ] },
            { "bone": "Spine/Leg", "position": [ { "time": 0, "value": [1, 1, 1] } ] } ] },
        { "name": "Spin", "length": 1, "loop": true, "bones": [
            { "bone": "Spine/Arm", "rotation": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 180, 0] } ] } ] } ] })";

class AnimatorPoseTest : public AnimatorTest {
protected:
    // The base SetUp must run first because it creates the scene and Unit. The arm starts at (5,
    // 5, 5), a position no key uses, so a write to it is noticeable.
    void SetUp() override {
        AnimatorTest::SetUp();
        GameObject* spine = scene->CreateGameObject("Spine", unit->transform());
        arm = scene->CreateGameObject("Arm", spine->transform())->transform();
        arm->SetLocalPosition({5, 5, 5});
    }
    Transform* arm = nullptr;
};

float AngleTo(const Quaternion& q, const Vector3& euler) { return Quaternion::Angle(q, Quaternion::Euler(euler)); }

TEST_F(AnimatorPoseTest, KeyPosesInterpolateEachBoneAndHoldAtTheEnds) {
    Animator* a = Animate(kWave);
    Frames(1, 0.25f);
    // At 0.25 s the arm is a quarter of the way to x = 2, and halfway between its rotation keys at
    // 0 and 0.5 s, which gives 45.
    EXPECT_NEAR(arm->localPosition().x, 0.5f, 1e-5f);
    EXPECT_LT(AngleTo(arm->localRotation(), {0, 45, 0}), 0.05f);
    EXPECT_NEAR(unit->transform()->localPosition().y, 1.0f, 1e-5f) << "before its first key a bone holds that key";
    Frames(1, 0.25f);
    EXPECT_NEAR(arm->localPosition().x, 1.0f, 1e-5f);
    EXPECT_LT(AngleTo(arm->localRotation(), {0, 90, 0}), 0.05f);
    // Halfway between the keys at 0.25 s (y = 1) and 0.75 s (y = 3).
    EXPECT_NEAR(unit->transform()->localPosition().y, 2.0f, 1e-5f);
    Frames(1, 0.25f);
    EXPECT_LT(AngleTo(arm->localRotation(), {0, 90, 0}), 0.05f) << "after its last key a bone holds it";
    // Brings the clip to 1.75 s, well past its 1 s length.
    Frames(4, 0.25f);
    EXPECT_NEAR(arm->localPosition().x, 2.0f, 1e-5f) << "a clip that does not loop holds its last pose";
    EXPECT_NEAR(unit->transform()->localPosition().y, 3.0f, 1e-5f);
    EXPECT_EQ(arm->localPosition().y, 0.0f);
    int missing = 0;
    for (const auto& line : Debug::lines()) missing += line.text.find("no bone \"Spine/Leg\"") != std::string::npos;
    EXPECT_EQ(missing, 1) << "a missing bone is reported once and the others still move";
    EXPECT_EQ(a->currentStateName(), "Wave");
}

TEST_F(AnimatorPoseTest, ALoopingClipWrapsItsPoseAndOnlyKeyedChannelsAreWritten) {
    Animator* a = Animate(kWave);
    // Called before the first frame, so Wave has not yet moved the arm.
    a->Play("Spin");
    Frames(5, 0.25f);  // 1.25 s: a quarter into the second pass
    // The pose uses the time within the pass: 0.25 of the turn to 180 is 45.
    EXPECT_LT(AngleTo(arm->localRotation(), {0, 45, 0}), 0.05f);
    EXPECT_EQ(arm->localPosition(), (Vector3{5, 5, 5})) << "Spin has no position keys for the arm";
    a->SetEnabled(false);
    arm->SetLocalRotation(Quaternion::identity());
    Frames(2, 0.25f);
    EXPECT_EQ(arm->localRotation(), Quaternion::identity()) << "a disabled animator leaves the bones to others";
}

}  // namespace
}  // namespace platform::animationtest
