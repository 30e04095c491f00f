// The battle camera: start pose, one-finger panning inside the bounds, walls, weapon aiming and
// the minimap.
#include <cmath>

#include "BattlefieldFixture.h"
#include "game/command/CamCam.h"
#include "game/command/CameraHolder.h"
#include "game/command/CameraMinimap.h"
#include "game/command/CameraPose.h"
#include "game/command/WallState.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"

namespace battlefield_test {
namespace {

// Tests build a rig with MakeRig, which runs one frame so that CamCam has started, and then drive
// it through simulated input. Input takes effect in the frame that follows it, so the helpers
// below end in a Tick.
class CameraTest : public BattlefieldTest {
protected:
    // A rig at (0, 20, 0) with the camera under it, poses for three levels, bounds ±50. With a
    // lens, the camera sees 32 degrees and the second level's pose asks for 24.
    CamCam* MakeRig(int level = 1, bool withLens = false) {
        // Levels count from 1 and poses from 0: level 2 starts at Pose1, at x = 10.
        gameManager->currentLevel = level;
        GameObject* poses = Make("Poses");
        for (int i = 0; i < 3; ++i) Make("Pose" + std::to_string(i), {10.0f * i, 20, -5}, poses);
        rig = Make("Rig", {0, 20, 0});
        GameObject* cameraObject = Make("Camera", {0, 20, 0}, rig);
        cameraObject->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // looking down
        if (withLens) {
            cameraObject->AddComponent<Camera>()->fieldOfView = 32;
            // Child 1 is the second level's pose; the other two carry no lens.
            poses->transform()->GetChild(1)->gameObject()->AddComponent<CameraPose>()->fieldOfView = 24;
        }
        auto* cam = cameraObject->AddComponent<CamCam>();
        cam->cameraHolder = rig->transform();
        cam->cameraStatesParent = poses->transform();
        cam->bounds = {-50, 50, -50, 50};
        // CamCam starts in this frame, so the level, the poses and its fields must be in place by
        // now.
        Tick();
        gameManager->tutorial = false;  // a fresh store starts the tutorial
        return cam;
    }
    // The pointer moves before the button goes down, so the press starts at p and not with a drag
    // from wherever the pointer was.
    void Press(Vector2 p) {
        Input::MouseMove(p);
        Input::MouseButton(0, true);
        Tick();
    }
    // The whole distance arrives in one frame, as a single step.
    void DragTo(Vector2 p) {
        Input::MouseMove(p);
        Tick();
    }
    void Release() {
        Input::MouseButton(0, false);
        Tick();
    }
    GameObject* rig = nullptr;
};

TEST_F(CameraTest, TheRigStartsAtThePoseOfTheLevel) {
    CamCam* cam = MakeRig(2);
    EXPECT_EQ(rig->transform()->position(), Vector3(10, 20, -5));
    EXPECT_EQ(cam->targetPosition, Vector3(10, 20, -5));
}

TEST_F(CameraTest, ALevelsPoseMayChooseTheFieldOfViewAndOthersKeepTheCamerasOwn) {
    CamCam* cam = MakeRig(2, true);
    auto* lens = cam->GetComponent<Camera>();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 24);
    for (int level : {1, 3}) {
        // The first start already put the pose's 24 on the lens. The camera must have kept its own
        // 32 aside, or levels 1 and 3 would inherit the 24.
        lens->fieldOfView = 24;  // as the level before left it
        gameManager->currentLevel = level;
        cam->Start();
        EXPECT_FLOAT_EQ(lens->fieldOfView, 32) << "level " << level << " has no lens of its own";
    }
}

TEST_F(CameraTest, AHundredPixelDragMovesThePanTargetTenUnitsAndTheRigFollowsGradually) {
    CamCam* cam = MakeRig();
    Vector3 start = cam->targetPosition;
    Press({500, 500});
    DragTo({600, 500});
    // A pixel is worth 0.1 units and the target moves against the drag: 100 pixels to the right
    // take it 10 units toward negative x.
    EXPECT_NEAR(cam->targetPosition.x, start.x - 10, 1e-4f);
    EXPECT_FLOAT_EQ(cam->targetPosition.z, start.z);
    float x = rig->transform()->position().x;
    EXPECT_LT(x, start.x);
    EXPECT_GT(x, start.x - 10) << "gliding, not jumping";
    DragTo({600, 400});
    EXPECT_NEAR(cam->targetPosition.z, start.z + 10, 1e-4f) << "dragging down moves the target forward";
    Release();
    float before = rig->transform()->position().x;
    Tick(10);
    EXPECT_LT(rig->transform()->position().x, before) << "it keeps gliding after the finger is up";
}

TEST_F(CameraTest, DraggingPastABoundPinsTheTargetAndDraggingBackLeavesItAtOnce) {
    CamCam* cam = MakeRig();
    Press({1000, 500});
    DragTo({0, 500});
    // The target starts at x = 0, and 1000 pixels to the left ask for +100.
    EXPECT_FLOAT_EQ(cam->targetPosition.x, 50) << "100 units asked, pinned at the bound";
    DragTo({10, 500});
    // Ten pixels back are one unit, counted from the bound: 50 - 1 = 49. Had the overshoot been
    // kept, the target would be at 99 and still be pinned at 50.
    EXPECT_NEAR(cam->targetPosition.x, 49, 1e-4f) << "no overshoot is kept";
}

TEST_F(CameraTest, TwoFingersFreezeTheRigAndPanningOffStopsTheGlide) {
    CamCam* cam = MakeRig();
    Press({500, 500});
    DragTo({600, 500});
    // The mouse button is still down and the rig is still short of its target, so both the pan and
    // the glide have something to stop.
    Input::TouchDown(0, {600, 500});
    Input::TouchDown(1, {700, 500});
    Tick();
    Vector3 target = cam->targetPosition;
    Vector3 at = rig->transform()->position();
    Input::TouchMove(0, {900, 500});
    // The fingers end 100 pixels apart, as they began: they travel without pinching.
    Input::TouchMove(1, {900, 600});
    Tick(5);
    EXPECT_EQ(cam->targetPosition, target);
    EXPECT_EQ(rig->transform()->position(), at);
    Input::TouchUp(0);
    Input::TouchUp(1);
    Input::MouseButton(0, false);
    Tick();
    // The rig has not reached its target yet, so without this call it would go on gliding.
    cam->MovingState(false);
    at = rig->transform()->position();
    Tick(5);
    EXPECT_EQ(rig->transform()->position(), at);
}

// The lens of 32 degrees may zoom between 20 and 40.
TEST_F(CameraTest, PinchAndWheelZoomTheLensWithinItsBoundsAndLeaveThePanAlone) {
    CamCam* cam = MakeRig(1, true);
    cam->zoomBounds = {20, 40};
    auto* lens = cam->GetComponent<Camera>();
    Vector3 target = cam->targetPosition;
    // Fingers 100 px apart spread to 200: the lens narrows by half, held at its least.
    Input::TouchDown(0, {400, 500});
    Input::TouchDown(1, {500, 500});
    Tick();
    Input::TouchMove(0, {350, 500});
    Input::TouchMove(1, {550, 500});
    Tick();
    // The spread asks for 32 * 100 / 200 = 16, which is held at the lower bound of 20.
    EXPECT_FLOAT_EQ(lens->fieldOfView, 20);
    // Pinching back from 200 to 160 widens it by a quarter.
    Input::TouchMove(0, {370, 500});
    Input::TouchMove(1, {530, 500});
    Tick();
    // 20 * 200 / 160 = 25, so the pinch goes on from the lens as it was held. From the 16 asked
    // for before it would have come to 20.
    EXPECT_FLOAT_EQ(lens->fieldOfView, 25);
    EXPECT_EQ(cam->targetPosition, target);
    Input::TouchUp(0);
    Input::TouchUp(1);
    Tick();
    // The wheel: each notch toward the player widens by zoomStep, up to the greatest.
    Input::MouseScroll(-3);
    Tick();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 25 + 3 * cam->zoomStep);
    // No new scroll comes before this frame, so the notches of the last one must not count again.
    Tick();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 25 + 3 * cam->zoomStep) << "a notch turns the lens once";
    Input::MouseScroll(-50);
    Tick();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40);
}

TEST_F(CameraTest, ALevelsLensOutsideTheZoomBoundsStandsUntilThePlayerZooms) {
    CamCam* cam = MakeRig(2, true);  // the pose asks for 24
    cam->zoomBounds = {30, 40};
    auto* lens = cam->GetComponent<Camera>();
    // The bounds lie above the pose's 24, and frames without zoom input must not pull the lens up
    // to them.
    Tick(3);
    EXPECT_FLOAT_EQ(lens->fieldOfView, 24);
    Input::MouseScroll(-1);
    Tick();
    // The first zoom brings the lens inside the bounds, and one notch ends at the least of them.
    EXPECT_FLOAT_EQ(lens->fieldOfView, 30);
    // Empty bounds switch zooming off, so the five notches below change nothing.
    cam->zoomBounds = {};
    Input::MouseScroll(5);
    Tick();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 30) << "a camera without zoom bounds does not zoom";
}

// The finger stays down throughout. The first drag happens with just the tutorial on and the
// second with just the pause on, so each must block the pan by itself.
TEST_F(CameraTest, NothingPansDuringTheTutorialOrAPause) {
    CamCam* cam = MakeRig();
    Vector3 start = cam->targetPosition;
    gameManager->tutorial = true;
    Press({500, 500});
    DragTo({600, 500});
    gameManager->tutorial = false;
    gameManager->gameIsPaused = true;
    DragTo({700, 500});
    EXPECT_EQ(cam->targetPosition, start);
}

TEST_F(CameraTest, AWallPinsItsBoundAtThePanTargetOnceAndGoes) {
    CamCam* cam = MakeRig();
    auto* holder = rig->AddComponent<CameraHolder>();
    holder->camCam = cam;
    GameObject* wall = Make("Wall", {30, 20, 0});
    wall->SetTag("Wall");
    auto* wallVolume = wall->AddComponent<BoxCollider>();
    wall->AddComponent<WallState>()->whichWall = 1;
    // x and z differ from each other and from the wall's own x of 30, so the 12 expected below can
    // come only from the target's x.
    cam->targetPosition = {12, 20, 3};
    // Called directly, so no physics step is needed to bring the rig and the wall together.
    holder->OnTriggerEnter(*wallVolume);
    EXPECT_FLOAT_EQ(cam->bounds[1], 12);
    EXPECT_FALSE(wall->activeSelf());
    GameObject* notAWall = Make("Crate");
    // This object has a WallState but not the "Wall" tag, and the missing tag alone must keep
    // bound 0 at -50.
    notAWall->AddComponent<WallState>()->whichWall = 0;
    holder->OnTriggerEnter(*notAWall->AddComponent<BoxCollider>());
    EXPECT_FLOAT_EQ(cam->bounds[0], -50);
}

TEST_F(CameraTest, ContentMistakesAreNamedWhereTheyAre) {
    CamCam* cam = MakeRig(5);  // only three poses
    EXPECT_TRUE(
        Debug::Contains("CamCam on /Rig/Camera: cameraStatesParent's pose children has 3 entries, needs at least 5"));
    // With no pose for level 5 the rig stays where it was built.
    EXPECT_EQ(rig->transform()->position(), Vector3(0, 20, 0));
    auto* holder = rig->AddComponent<CameraHolder>();
    holder->camCam = cam;
    GameObject* wall = Make("Wall");
    wall->SetTag("Wall");
    // The walls number the four entries of bounds from 0 to 3, so 4 points past the end. The wall
    // is reported and stays active, unlike one that did its work.
    wall->AddComponent<WallState>()->whichWall = 4;
    holder->OnTriggerEnter(*wall->AddComponent<BoxCollider>());
    EXPECT_TRUE(Debug::Contains("WallState on /Wall: whichWall is 4, needs 0 to 3"));
    EXPECT_TRUE(wall->activeSelf());
    // Inactive, so the two bounds are set before the component wakes. They are checked on
    // activation, without a frame.
    GameObject* other = MakeInactive("Other");
    other->AddComponent<CamCam>()->bounds = {1, 2};
    other->SetActive(true);
    EXPECT_TRUE(Debug::Contains("CamCam on /Other: bounds has 2 entries, needs 4"));
}

TEST_F(CameraTest, AWeaponInUsePointsAtWhatTheCameraLooksAtAndKeepsItsAimOnAMiss) {
    CamCam* cam = MakeRig();
    GameObject* ground = Make("Ground", {0, 0, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    GameObject* gun = Make("Gun", {10, 2, 0});
    cam->playerGun = gun->transform();
    // -1 has every bit set, so the mask takes in all layers.
    cam->layerMask1 = -1;
    cam->playerGunIsOn = true;
    Tick();
    // The camera looks straight down from x = 0 onto the ground's top, while the gun stands at x =
    // 10. It must therefore turn toward the point that was hit, not copy the camera's direction.
    Vector3 aim = cam->hit.point - gun->transform()->position();
    EXPECT_LT(Quaternion::Angle(gun->transform()->rotation(), Quaternion::LookRotation(aim)), 0.01f);
    EXPECT_NEAR(cam->hit.point.x, 0, 1e-3f);
    Quaternion kept = gun->transform()->rotation();
    // With the ground gone nothing lies under the camera, and the rotation must stay exactly the
    // same, not just close.
    ground->SetActive(false);
    Tick();
    EXPECT_EQ(gun->transform()->rotation(), kept);
}

TEST_F(CameraTest, TheMinimapGlidesAboveItsTargetAtItsOwnHeight) {
    auto* minimap = Make("Minimap", {0, 80, 0})->AddComponent<CameraMinimap>();
    minimap->target = Make("Target", {30, 0, 60})->transform();
    Tick();
    Vector3 p = minimap->transform()->position();
    // A frame covers 10 * kFrame, a sixth, of the distance left: 5 of the 30 units after the first
    // one.
    EXPECT_NEAR(p.x, 30 * 10 * kFrame, 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 80);
    // Five sixths of the distance remain after each frame, so 3 s leave practically nothing of the
    // 60 units.
    RunFor(3);
    EXPECT_NEAR(minimap->transform()->position().z, 60, 0.01f);
}

// The map never shows past the field: its centre stops where its view meets the area's border,
// and an area narrower than the view keeps the map on the area's middle.
TEST_F(CameraTest, TheMinimapStopsAtTheFieldsEdge) {
    GameObject* go = Make("Minimap", {0, 80, 30});
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;
    auto* minimap = go->AddComponent<CameraMinimap>();
    // Corner first, then size: x runs from -30 to 30 and z from -10 to 70. The view reaches 10
    // units up and down, so its centre may stand between z = 0 and z = 60.
    minimap->area = {-30, -10, 60, 80};
    // Taken from the camera, so the expected places hold for any screen shape.
    float halfX = 10 * camera->aspect();
    struct Case {
        Vector3 target, expected;
    };
    // In turn: a target well inside, one past the right edge, one past the left and near edges
    // together, and one past the far edge.
    for (Case c : {Case{{0, 0, 30}, {0, 80, 30}}, Case{{100, 0, 30}, {30 - halfX, 80, 30}},
                   Case{{-100, 0, -100}, {-30 + halfX, 80, 0}}, Case{{0, 0, 500}, {0, 80, 60}}}) {
        minimap->target = Make("Target", c.target)->transform();
        // The map glides on from where the case before left it, and 3 s are enough to settle.
        RunFor(3);
        Vector3 p = go->transform()->position();
        EXPECT_NEAR(p.x, c.expected.x, 0.01f) << c.target.x << ", " << c.target.z;
        EXPECT_NEAR(p.z, c.expected.z, 0.01f) << c.target.x << ", " << c.target.z;
    }
    // x now runs from -5 to 5, 10 units against a view 20 * aspect wide. The limits for the centre
    // would cross over, so the middle, 0, is taken.
    minimap->area = {-5, -10, 10, 80};
    RunFor(3);
    EXPECT_NEAR(go->transform()->position().x, 0, 0.01f) << "an area narrower than the view";
}

}  // namespace
}  // namespace battlefield_test
