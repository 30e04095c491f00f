// The small behaviours of single objects: markers, billboards, wobbles and the stick.
#include <cmath>

#include "battlefield/BattlefieldFixture.h"
#include "game/command/JoystickManager.h"
#include "game/command/LookAtCamera.h"
#include "game/command/OJig.h"
#include "game/command/StayInside.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace battlefield_test {
namespace {

using SmallBehavioursTest = BattlefieldTest;

// Only x and z count for the circle. The unit stands 24 units from the camera's x with a radius of
// 8, so the marker is pulled back to 10 + 8 = 18. In the second half the offset is {2, 3}, about
// 3.6 long and inside the radius, so the marker sits exactly on its parent.
TEST_F(SmallBehavioursTest, AMarkerWhoseParentIsOffTheMapSitsOnTheRimAfterTheFrame) {
    GameObject* minimapCam = Make("MinimapCam", {10, 0.5f, 20});
    GameObject* unit = Make("Unit", {10 + 3 * 8.0f, 0, 20});
    GameObject* marker = Make("Marker", {0, 0, 0}, unit);
    // The marker starts away from its parent, so a clamp of its own old position would give a
    // different point.
    marker->transform()->SetPosition({0, 0, 0});
    auto* inside = marker->AddComponent<StayInside>();
    inside->MinimapCam = minimapCam->transform();
    inside->MinimapSize = 8;
    Tick();
    Vector3 p = marker->transform()->position();
    EXPECT_NEAR(p.x, 18, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);
    EXPECT_NEAR(p.z, 20, 1e-4f);

    // Next frame it starts from the parent again, and inside the circle it simply follows.
    unit->transform()->SetPosition({12, 0, 23});
    Tick();
    EXPECT_NEAR(marker->transform()->position().x, 12, 1e-4f);
    EXPECT_NEAR(marker->transform()->position().z, 23, 1e-4f);
}

TEST_F(SmallBehavioursTest, WithDefaultsOnlyTheScaleWobbles) {
    GameObject* go = Make("Flag", {1, 2, 3});
    auto* jig = go->AddComponent<OJig>();
    Tick();  // the rest pose
    Tick(5);
    float t = jig->scaleTime;
    // One tick plus five makes six frames at 10 radians per second. Once this ties the phase to
    // time, it can be used below to predict the scale, where x and z grow as y shrinks.
    EXPECT_NEAR(t, 10 * 6 * kFrame, 1e-4f) << "the phase ran from the first frame";
    Vector3 s = go->transform()->localScale();
    EXPECT_NEAR(s.x, 1 + 0.01f * std::sin(t), 1e-5f);
    EXPECT_NEAR(s.y, 1 - 0.01f * std::sin(t), 1e-5f);
    EXPECT_NEAR(s.z, s.x, 1e-6f);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_LT(Quaternion::Angle(go->transform()->localRotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(SmallBehavioursTest, ABillboardFacesItsCamera) {
    GameObject* cam = Make("Camera", {0, 10, -10});
    auto* camera = cam->AddComponent<Camera>();
    GameObject* bar = Make("Bar", {0, 0, 0});
    bar->AddComponent<LookAtCamera>()->theCamera = camera;
    Tick();
    Vector3 f = bar->transform()->forward();
    Vector3 want = Vector3(0, 10, -10).normalized();
    // Both vectors have length 1, so the dot product reaches 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(f, want), 1, 1e-4f);
}

TEST_F(SmallBehavioursTest, TheKnobFollowsTheFingerNoFartherThanTheRing) {
    // The stick is activated only after both of its parts are assigned.
    GameObject* go = MakeInactive("Stick");
    go->AddComponent<RectTransform>();
    auto* stick = go->AddComponent<JoystickManager>();
    GameObject* out = Make("Out", {}, go);
    GameObject* in = Make("In", {}, go);
    stick->joystickOut = out->AddComponent<RectTransform>();
    stick->joystickIn = in->AddComponent<RectTransform>();
    go->SetActive(true);
    Tick();
    EXPECT_FALSE(out->activeSelf()) << "hidden until a touch";

    Input::TouchDown(0, {400, 300});
    Tick();
    EXPECT_TRUE(out->activeSelf());
    Input::TouchMove(0, {400 + 180, 300 + 240});  // 300 pixels away
    Tick();
    Vector3 knob = stick->joystickIn->position();
    // The finger's offset {180, 240} is 300 long and the knob may go 100, so it is scaled by a
    // third to {60, 80}, measured from where the touch began.
    EXPECT_NEAR(knob.x, 400 + 60, 1e-3f);
    EXPECT_NEAR(knob.y, 300 + 80, 1e-3f);

    Input::TouchUp(0);
    Tick();
    EXPECT_FALSE(out->activeSelf());
}

}  // namespace
}  // namespace battlefield_test
