/*
 * Places cameras in a scene and checks that their ways of projecting agree: world to screen,
 * screen to ray, screen to world and the matrices. Most tests go one way and come back, or compare
 * with a length worked out by trigonometry, so screen size and camera pose must be set before the
 * first projection. The last tests cover which camera counts as main, the order of the camera list
 * and the layer mask.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "render/RenderFixture.h"

namespace platform {
namespace {

class CameraFixture : public RenderFixture {
protected:
    // The default tag makes the camera a candidate for Camera::main(); a test that wants one left
    // out passes another tag.
    Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        Camera* c = Spawn<Camera>(name);
        c->gameObject()->SetTag(tag);
        return c;
    }
};

// One camera pose with a point to project. The world point must lie in front of the camera, as the
// test expects a positive distance along the ray. The viewport is given in fractions of the
// screen.
struct RoundTrip {
    const char* label;
    Vector3 position, euler;
    bool orthographic;
    Rect viewport;
    Vector2 screen;
    Vector3 world;
    // Lets GoogleTest name a failing case by its label instead of dumping its bytes.
    friend void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.label; }
};

class CameraRoundTrip : public CameraFixture, public ::testing::WithParamInterface<RoundTrip> {};

// A world point's screen position casts a ray that passes through the point, and a point on a
// screen ray maps back to the same pixel.
TEST_P(CameraRoundTrip, WorldToScreenAndScreenPointToRayAgree) {
    const RoundTrip& c = GetParam();
    Screen::SetSize(c.screen.x, c.screen.y);
    Camera* cam = MakeCamera("Cam");
    cam->orthographic = c.orthographic;
    cam->rect = c.viewport;
    cam->transform()->SetPositionAndRotation(c.position, Quaternion::Euler(c.euler));

    Vector3 sp = cam->WorldToScreenPoint(c.world);
    // Depth is measured along the view direction, not straight to the point: in the "level" case
    // (3, -2, 20) has z 20, though it is about 20.3 away.
    EXPECT_NEAR(Vector3::Dot(c.world - c.position, cam->transform()->forward()), sp.z, 1e-3f)
        << "z is the distance in front of the camera";
    Ray ray = cam->ScreenPointToRay(sp);
    Vector3 toPoint = c.world - ray.origin;
    // Projects the point onto the ray. The result is a distance that GetPoint can take only if the
    // direction has unit length, so the check below relies on that too.
    float along = Vector3::Dot(toPoint, ray.direction);
    EXPECT_GT(along, 0.0f);
    EXPECT_NEAR(0.0f, Vector3::Distance(ray.GetPoint(along), c.world), 2e-3f) << c.label;
    EXPECT_NEAR(cam->nearClipPlane, Vector3::Dot(ray.origin - c.position, cam->transform()->forward()), 1e-3f)
        << "the ray starts on the near plane";

    // For the minimap this pixel is outside the viewport, x being 576 where the viewport starts at
    // 1344, so the mapping has to hold beyond the camera's own rectangle as well.
    Vector2 pixel{c.screen.x * 0.3f, c.screen.y * 0.8f};
    Ray r2 = cam->ScreenPointToRay(pixel);
    // Every point on the ray shares the pixel, so 37 could be another distance in front of the
    // camera.
    Vector3 back = cam->WorldToScreenPoint(r2.GetPoint(37.0f));
    EXPECT_NEAR(pixel.x, back.x, 0.05f) << c.label;
    EXPECT_NEAR(pixel.y, back.y, 0.05f) << c.label;
    // The third component going in is a depth, and must come back as the same z.
    Vector3 placed = cam->ScreenToWorldPoint({pixel.x, pixel.y, 12.0f});
    EXPECT_NEAR(12.0f, cam->WorldToScreenPoint(placed).z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Poses, CameraRoundTrip,
    ::testing::Values(
        RoundTrip{"level", {0, 0, 0}, {0, 0, 0}, false, {0, 0, 1, 1}, {1920, 1080}, {3, -2, 20}},
        RoundTrip{"battlefield", {10, 40, -30}, {55, 20, 0}, false, {0, 0, 1, 1}, {1920, 1080}, {4, 0, 12}},
        RoundTrip{"tall phone", {0, 5, 0}, {10, -140, 5}, false, {0, 0, 1, 1}, {498, 1080}, {-6, 2, -9}},
        RoundTrip{"minimap corner", {0, 100, 0}, {90, 0, 0}, false, {0.7f, 0.7f, 0.3f, 0.3f}, {1920, 1080}, {8, 0, 5}},
        RoundTrip{"orthographic", {2, 30, 1}, {90, 45, 0}, true, {0, 0, 1, 1}, {2340, 1080}, {3, 0, -2}}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "tall phone"
        // becomes "tall_phone".
        std::string s = info.param.label;
        for (char& ch : s)
            if (ch == ' ') ch = '_';
        return s;
    });

TEST_F(CameraFixture, ScreenAxesFollowTheLeftHandedView) {
    Camera* cam = MakeCamera("Cam");
    cam->transform()->SetPosition({0, 0, -10});
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    // The centre is half of a 1920 by 1080 screen, a size this test relies on but does not set
    // itself.
    EXPECT_NEAR(960.0f, centre.x, 1e-3f);
    EXPECT_NEAR(540.0f, centre.y, 1e-3f);
    EXPECT_NEAR(10.0f, centre.z, 1e-4f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 960.0f) << "+x is to the right";
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 540.0f) << "+y is up, origin bottom-left";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";
    // The top edge of a 60-degree view at distance 10 is 10 * tan(30 degrees) up.
    EXPECT_NEAR(1080.0f, cam->WorldToScreenPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), 0}).y, 0.01f);
}

// A portrait screen sees as wide as 16:9 would, its view growing taller; a wide one keeps its
// vertical view. The pixels and the rays agree either way.
TEST_F(CameraFixture, ANarrowScreenKeepsTheWidthOfTheNarrowestAspect) {
    Camera* cam = MakeCamera("Cam");
    cam->narrowestAspect = 16.0f / 9.0f;
    cam->transform()->SetPosition({0, 0, -10});
    // About 10.26 units: half the height, 10 * tan(30 degrees) = 5.77, times 16:9.
    float halfWidth = 10 * std::tan(30 * Mathf::Deg2Rad) * 16.0f / 9.0f;  // 60 degrees high at 16:9
    // Aspects of about 0.56 and 1.33, both narrower than 16:9, so both must show the same width.
    for (Vector2 screen : {Vector2{608, 1080}, Vector2{1440, 1080}}) {
        Screen::SetSize(screen.x, screen.y);
        EXPECT_NEAR(screen.x, cam->WorldToScreenPoint({halfWidth, 0, 0}).x, 0.05f) << screen.x;
        Ray edge = cam->ScreenPointToRay({screen.x, screen.y / 2});
        // Solves origin.z + t * direction.z = 0 for t, which meets the plane z = 0 where halfWidth
        // was measured.
        EXPECT_NEAR(halfWidth, edge.GetPoint(-edge.origin.z / edge.direction.z).x, 1e-3f) << screen.x;
        Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
        // In clip space x = 1 is the right edge of the picture.
        EXPECT_NEAR(1.0f, clip.MultiplyPoint({halfWidth, 0, 0}).x, 1e-4f) << "the picture agrees: " << screen.x;
    }
    Screen::SetSize(2340, 1080);
    EXPECT_FLOAT_EQ(60.0f, cam->shownFieldOfView()) << "21:9 keeps its vertical view";
    EXPECT_NEAR(1080.0f, cam->WorldToScreenPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), 0}).y, 0.01f);
}

TEST_F(CameraFixture, MatricesProjectLikeWorldToViewportPoint) {
    Screen::SetSize(2400, 1080);
    Camera* cam = MakeCamera("Cam");
    cam->transform()->SetPositionAndRotation({3, 8, -6}, Quaternion::Euler(30, -20, 0));
    // The rightmost matrix applies first: world to camera, then camera to clip space.
    Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{5, 1, 7}, Vector3{-4, 3, 2}}) {
        Vector3 ndc = clip.MultiplyPoint(p);
        Vector3 vp = cam->WorldToViewportPoint(p);
        // Viewport coordinates run from 0 to 1 and clip coordinates from -1 to 1, so 0.75
        // corresponds to 0.5.
        EXPECT_NEAR(vp.x * 2 - 1, ndc.x, 1e-4f);
        EXPECT_NEAR(vp.y * 2 - 1, ndc.y, 1e-4f);
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
}

TEST_F(CameraFixture, MainIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(nullptr, Camera::main());
    MakeCamera("Minimap", "Untagged");
    // Created before the other tagged cameras, so it would be main if disabled cameras counted.
    // Each step below then takes away the current answer to reveal the next.
    Camera* off = MakeCamera("Off");
    off->SetEnabled(false);
    Camera* menu = MakeCamera("Menu");
    Camera* game = MakeCamera("Game");
    EXPECT_EQ(menu, Camera::main());
    menu->gameObject()->SetActive(false);
    EXPECT_EQ(game, Camera::main()) << "a deactivated camera is not main";
    game->gameObject()->SetTag("Untagged");
    EXPECT_EQ(nullptr, Camera::main()) << "the tag is read when asked";
    off->SetEnabled(true);
    // Off is the only candidate again: Menu is inactive and Game has lost its tag.
    EXPECT_EQ(off, Camera::main());
    scene().Destroy(off->gameObject());
    EXPECT_EQ(nullptr, Camera::main()) << "a destroyed camera leaves at once";
    EXPECT_EQ(2u, Camera::allCameras().size()) << "the minimap and the untagged game camera";
}

TEST_F(CameraFixture, AllCamerasAreOrderedByDepth) {
    Camera* a = MakeCamera("A");
    Camera* b = MakeCamera("B");
    Camera* c = MakeCamera("C");
    // Depths that differ from creation order, so a list left in that order would fail: -1, 2, 5
    // gives B, C, A.
    a->depth = 5;
    b->depth = -1;
    c->depth = 2;
    EXPECT_EQ((std::vector<Camera*>{b, c, a}), Camera::allCameras());
    // Layer 31 is the highest bit of the mask, and a new camera draws it without any setup.
    EXPECT_TRUE(a->DrawsLayer(31));
    a->cullingMask = 1 << 3;
    EXPECT_TRUE(a->DrawsLayer(3));
    EXPECT_FALSE(a->DrawsLayer(0));
}

}  // namespace
}  // namespace platform
