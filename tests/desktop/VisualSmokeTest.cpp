// Draws small scenes built in code off a hidden window under a virtual display and checks the
// picture: sky, ground, a cube, a line, a screen panel with text, a minimap corner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/desktop/VirtualDisplay.h"
#include "platform/backend/gl/GlFramebuffer.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/Screenshot.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "support/SceneFixture.h"

namespace platform {
namespace {

// Builds each scene in code, draws it into an offscreen framebuffer and compares single pixels
// with expected colours. A test fills the fixture's scene through the helpers, calls Render to
// draw and read the picture back, then samples it with At and checks it with ExpectNear. Sample
// points are in logical screen units, 1920 x 1080 for this 1280 x 720 target, so one unit is two
// thirds of a pixel. The window, renderer and framebuffer are shared by all the tests, so renderer
// settings changed by one must be put back, while scene, overlay and Screen are reset around each
// test.
constexpr int kWidth = 1280, kHeight = 720;
// Used as the main camera's background, so a sample of this colour means that nothing was drawn
// there.
const Color kSky{0.4f, 0.6f, 0.9f, 1};

// Channels are ints from 0 to 255, so sums such as sunOnly.r + 40 cannot wrap as bytes would.
struct Rgb {
    int r, g, b;
};

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, the value the tinted and half-bright
// checks expect.
Rgb ToRgb(const Color& c) {
    auto channel = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The virtual display outlives the GL side and stops with the program.
VirtualDisplay& Display() {
    static VirtualDisplay display;
    return display;
}

// The GL side, made once for the whole program since opening windows is the slow part; it lives
// until the process ends.
struct GlHarness {
    SdlWindow window;
    GlRenderer renderer;
    GlFramebuffer target;
    // Empty means the GL side is usable; otherwise it holds the reason that SetUp shows when it
    // skips each test.
    std::string problem;

    // Each step needs the one before: the display for the window, the window's GL context for the
    // renderer and framebuffer. The first failure ends the sequence with problem set.
    GlHarness() {
        if (!Display().Ensure(problem)) return;
        SdlWindow::Settings s;
        s.hidden = true;
        s.vsync = false;
        if (!window.Open(s, problem)) return;
        std::string error;
        // The "renderer: " prefix keeps problem non-empty even when error has no text, as when
        // Resize is the step that fails.
        if (!renderer.Init(error) || !target.Resize(kWidth, kHeight)) problem = "renderer: " + error;
    }
};

GlHarness* Harness() {
    // Only the pointer is static, so no destructor of the harness runs at program exit and GL
    // objects are not torn down around the end of the display.
    static GlHarness* h = new GlHarness;
    return h;
}

// Gives each test an empty scene, a Screen and mapping of the framebuffer's size, and helpers that
// build objects and read pixels. The GL objects come from Harness and outlast the fixture.
class VisualSmokeTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterRenderModule();
        RegisterUiModule();
        // The base fixture is already set up here, which matters because TearDown still runs after
        // a skip and tears it down.
        if (!Harness()->problem.empty()) GTEST_SKIP() << "no GL display: " << Harness()->problem;
        // Screen and mapping_ must describe the same size as the framebuffer: At and the tests'
        // layouts use Screen, while the renderer uses mapping_.
        Screen::SetFromDevicePixels(kWidth, kHeight);
        mapping_ = ScreenMapping::For(kWidth, kHeight, kWidth, kHeight);
    }
    void TearDown() override {
        // Overlay text is held outside the scene, so without this it would still be there for the
        // next test.
        Overlay::Clear();
        SceneFixture::TearDown();
        Screen::Reset();
    }

    std::shared_ptr<Material> Mat(const char* shader, const Color& c) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor(c);
        return m;
    }
    // Makes a new mesh on each call and hands over to the overload below. Use that overload
    // directly when several objects must share one mesh, as the batching test does.
    MeshRenderer* Shape(const char* name, PrimitiveType type, std::shared_ptr<Material> m, Vector3 position,
                        Vector3 scale) {
        return Shape(name, Mesh::CreatePrimitive(type), std::move(m), position, scale);
    }
    MeshRenderer* Shape(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, Vector3 position,
                        Vector3 scale) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(position);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        // Sets the shared material, so objects given the same pointer can be drawn as one batch.
        r->SetSharedMaterial(std::move(m));
        return r;
    }
    // The usual view: 6 up and 12 back, looking slightly down at the origin. Tests that need
    // another view or a skybox change the returned camera before rendering.
    Camera* MainCamera() {
        GameObject* go = Make("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 6, -12});
        go->transform()->LookAt({0, 0.5f, 0});
        auto* c = go->AddComponent<Camera>();
        c->backgroundColor = kSky;
        c->clearFlags = CameraClearFlags::SolidColor;  // the exact sky colour wherever nothing is drawn
        return c;
    }
    void Sun() {
        GameObject* go = Make("Sun");
        go->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
        go->AddComponent<Light>();
    }
    // With anchors and pivot at the bottom-left, r is simply the widget's rectangle measured from
    // its parent's bottom-left corner. A label at {10, 10} inside a panel at {40, 40} therefore
    // starts at (50, 50) on the screen.
    RectTransform* Widget(const char* name, GameObject* parent, Rect r) {
        GameObject* go = Make(name, parent);
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return rt;
    }

    // ROADHOLD_VISUAL_OUT=DIR keeps each test's picture there, to look at.
    Pixels Render() {
        // Neither RenderFrame nor ReadFramebuffer is passed a target, so the framebuffer has to be
        // bound before both.
        Harness()->target.Bind();
        Harness()->renderer.RenderFrame(&scene(), mapping_, stats_);
        // Does not stop on failure, so the picture is still read and can still be saved for a
        // look.
        EXPECT_EQ(stats_.glError, 0u) << "GL error while drawing";
        Pixels p = ReadFramebuffer(kWidth, kHeight);
        if (const char* dir = std::getenv("ROADHOLD_VISUAL_OUT")) {
            std::string error;
            // The file is named after the test alone, so several renders in one test share one
            // name. A failed write does not fail the test.
            WritePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                     p, error);
        }
        return p;
    }
    // The pixel under a logical screen point (origin bottom-left).
    static Rgb At(const Pixels& p, Vector2 logical) {
        // Scales logical units to pixels: x = 960 of 1920 gives column 640.
        int x = static_cast<int>(logical.x * kWidth / Screen::width());
        // Picture rows count from the top, so y is flipped: 540 of 1080 gives row 719 - 360 = 359.
        // A y equal to the full height would give row -1, which is why tests sample a few units
        // below the top edge.
        int y = kHeight - 1 - static_cast<int>(logical.y * kHeight / Screen::height());
        uint32_t v = p.At(x, y);
        // A pixel is packed with red in the top byte, then green, blue and alpha; alpha is dropped
        // here.
        return {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255)};
    }

    ScreenMapping mapping_;
    // Overwritten by each RenderFrame, so after Render it describes the latest frame only.
    RenderStats stats_;
};

// Compares channel by channel, with the tolerance itself still accepted. A failure does not end
// the test, so the remaining samples are reported too.
void ExpectNear(Rgb actual, Rgb expected, int tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// A browser's error read waits for the GPU, so it reads every few frames: an error raised
// between reads is still the next read's, not lost by the frames that do not read.
TEST_F(VisualSmokeTest, SparseErrorChecksReportAnErrorAtTheNextCheck) {
    GlRenderer& renderer = Harness()->renderer;
    // This test calls the renderer directly instead of through Render, so it binds the target
    // itself.
    Harness()->target.Bind();
    renderer.SetErrorCheckInterval(3);
    std::vector<unsigned> seen;
    for (int frame = 0; frame < 7; ++frame) {
        // Raised just before frame 1 is drawn. Frames 1 and 2 do not read errors and report 0,
        // frame 3 does and reports it, and frame 6 finds nothing left.
        if (frame == 1) glEnable(0x7fff);  // not a capability: GL_INVALID_ENUM
        renderer.RenderFrame(&scene(), mapping_, stats_);
        seen.push_back(stats_.glError);
    }
    // The renderer is shared, and Render in the other tests expects errors to show up in the very
    // frame that caused them.
    renderer.SetErrorCheckInterval(1);
    EXPECT_EQ(seen, (std::vector<unsigned>{0, 0, 0, GL_INVALID_ENUM, 0, 0, 0}));
}

TEST_F(VisualSmokeTest, SkyboxCameraShadesTheSkyFromHorizonToZenith) {
    Camera* camera = MainCamera();
    // With no rotation the camera looks level, which puts the horizon on the middle row of the
    // picture.
    camera->transform()->SetPositionAndRotation({0, 1, 0}, Quaternion::identity());
    camera->clearFlags = CameraClearFlags::Skybox;

    Pixels p = Render();

    // The horizon is the background colour moved 30% towards white: red goes from 0.4 to 0.4 + 0.3
    // * 0.6 = 0.58, or 102 to 148 in bytes.
    Color horizon = Color::Lerp(kSky, Color::white(), 0.3f);
    ExpectNear(At(p, {Screen::width() / 2, Screen::height() / 2}), ToRgb(horizon), 2, "the horizon, straight ahead");
    ExpectNear(At(p, {Screen::width() / 2, 100}), ToRgb(horizon), 2, "below the horizon");
    ExpectNear(At(p, {Screen::width() / 2, Screen::height() - 2}), ToRgb(kSky), 3, "30 degrees up: the zenith colour");
    Rgb between = At(p, {Screen::width() / 2, Screen::height() * 0.65f});
    // At 65% of the height red must lie clearly between the two ends, above 105 and below 145, so
    // neither a flat sky nor a hard step passes.
    EXPECT_GT(between.r, ToRgb(kSky).r + 3);
    EXPECT_LT(between.r, ToRgb(horizon).r - 3);
}

// A view whose every ray points down has no sky above its horizon: it is cleared to the
// horizon's colour instead of shading the gradient, the same picture. Looking down just enough
// to keep the top edge above the horizon still shades it (its top row lighter than the bottom).
TEST_F(VisualSmokeTest, AViewBelowTheHorizonSeesOnlyTheHorizonColour) {
    Camera* camera = MainCamera();
    camera->clearFlags = CameraClearFlags::Skybox;
    Color horizon = Color::Lerp(kSky, Color::white(), 0.3f);
    // The view reaches 30 degrees above and below its centre, so at a pitch of 60 even the top
    // edge points 30 degrees down.
    camera->transform()->SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(60, 0, 0));
    Pixels down = Render();
    // Bottom-left corner, centre and top-right corner, so a gradient in either direction would
    // show.
    for (Vector2 at : {Vector2{2, 2}, Vector2{Screen::width() / 2, Screen::height() / 2},
                       Vector2{Screen::width() - 2, Screen::height() - 2}})
        ExpectNear(At(down, at), ToRgb(horizon), 2, "looking down");
    // At a pitch of 10 the top edge points about 20 degrees above the horizon, so part of the
    // gradient is in view.
    camera->transform()->SetPositionAndRotation({0, 10, 0}, Quaternion::Euler(10, 0, 0));
    Pixels level = Render();
    EXPECT_LT(At(level, {Screen::width() / 2, Screen::height() - 2}).r, ToRgb(horizon).r - 3)
        << "the top edge's rays rise: the gradient is shaded";
}

TEST_F(VisualSmokeTest, EveryLightAddsItsColourAndTheEnvironmentSetsSkyAndFog) {
    Camera* camera = MainCamera();
    Sun();
    Shape("Ground", PrimitiveType::Plane, Mat("Standard", {0.5f, 0.5f, 0.5f, 1}), {0, 0, 0}, {20, 1, 20});
    // Both points are projected once and reused for all the renders below, which holds because the
    // camera does not move.
    Vector3 nearPoint = camera->WorldToScreenPoint({0, 0, -6});
    Vector3 farPoint = camera->WorldToScreenPoint({0, 0, 60});
    // The baseline the lamp is measured against, at the same ground point.
    Rgb sunOnly = At(Render(), {nearPoint.x, nearPoint.y});

    GameObject* red = Make("RedLamp");
    // Points straight down, so the flat ground faces the lamp squarely.
    red->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    auto* lamp = red->AddComponent<Light>();
    lamp->color = Color::red();
    lamp->intensity = 0.5f;
    lamp->shadows = false;
    Rgb both = At(Render(), {nearPoint.x, nearPoint.y});
    EXPECT_GT(both.r, sunOnly.r + 40) << "a second light adds its red";
    EXPECT_NEAR(both.g, sunOnly.g, 3) << "and only red";
    // The component stays in place with zero intensity, and the ground must return to the
    // baseline.
    lamp->intensity = 0;
    EXPECT_NEAR(At(Render(), {nearPoint.x, nearPoint.y}).r, sunOnly.r, 3) << "its intensity scales it";

    auto environment = std::make_shared<Material>(RenderSettings::kShader);
    environment->SetColor("_SkyColor", {0.8f, 0.3f, 0.1f, 1});
    environment->SetColor("_FogColor", {0.1f, 0.9f, 0.9f, 1});
    environment->SetFloat("_FogStart", 5);
    // The far point is about 72 units from the camera, well past the fog's end at 30, so it should
    // show the pure fog colour.
    environment->SetFloat("_FogEnd", 30);
    Make("Environment")->AddComponent<RenderSettings>()->material = environment;
    Pixels p = Render();
    // The camera's own background is still kSky, so this also shows that the environment's sky
    // colour takes precedence over it.
    ExpectNear(At(p, {Screen::width() / 2, Screen::height() - 5}), ToRgb(environment->GetColor("_SkyColor")), 2,
               "the environment's sky clears the view");
    ExpectNear(At(p, {farPoint.x, farPoint.y}), ToRgb(environment->GetColor("_FogColor")), 4,
               "far ground lies in the environment's fog");
}

TEST_F(VisualSmokeTest, SceneWithGroundCubeLinePanelAndText) {
    Camera* camera = MainCamera();
    Sun();
    Shape("Ground", PrimitiveType::Plane, Mat("Standard", {0.25f, 0.6f, 0.2f, 1}), {0, 0, 0}, {5, 1, 5});
    // Unlit, so the expected red is exact whatever the sun does. At 3 units high and centred at
    // 1.5 the cube stands on the ground.
    Shape("Cube", PrimitiveType::Cube, Mat("Unlit/Color", Color::red()), {0, 1.5f, 0}, {3, 3, 3});
    auto* laser = Make("Laser")->AddComponent<LineRenderer>();
    laser->SetPositions({{-6, 4, 2}, {-3, 4, 2}});
    laser->SetWidth(0.4f);
    laser->SetColor(Color::white());
    auto* smoke = Make("Smoke")->AddComponent<ParticleSystem>();
    smoke->transform()->SetPosition({4, 1, 0});
    smoke->Emit(40);
    // Moves the particles on by a tenth of a second by hand, since no game loop runs here. No
    // pixel check looks at them.
    smoke->Simulate(0.1f);

    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    auto* panel = Widget("Panel", canvas, {40, 40, 300, 150});
    auto* image = panel->gameObject()->AddComponent<Image>();
    image->color = Color::blue();
    image->sprite = "panel";
    auto* label = Widget("Label", panel->gameObject(), {10, 10, 280, 130})->gameObject()->AddComponent<Text>();
    // The tag colours only the first word; the number keeps the label's base colour, so both must
    // be found in the picture.
    label->text = "<color=yellow>Coins</color> 120";
    label->fontSize = 60;
    label->alignment = TextAnchor::MiddleCenter;

    Pixels p = Render();
    ASSERT_EQ(p.width, kWidth);

    ExpectNear(At(p, {Screen::width() / 2, Screen::height() - 5}), ToRgb(kSky), 2, "sky at the top");
    Vector3 cube = camera->WorldToScreenPoint({0, 1.5f, 0});
    ExpectNear(At(p, {cube.x, cube.y}), {255, 0, 0}, 2, "unlit red cube at its projected centre");
    Vector3 ground = camera->WorldToScreenPoint({6, 0, -3});
    Rgb g = At(p, {ground.x, ground.y});
    EXPECT_GT(g.g, g.r + 20) << "lit ground is green";
    EXPECT_GT(g.g, g.b + 20) << "lit ground is green";
    // The middle of the line between x = -6 and x = -3, away from its ends.
    Vector3 line = camera->WorldToScreenPoint({-4.5f, 4, 2});
    ExpectNear(At(p, {line.x, line.y}), {255, 255, 255}, 3, "white laser line");
    // The panel's corner is rounded off, its middle left of the text is blue.
    ExpectNear(At(p, {55, 115}), {0, 0, 255}, 2, "panel");
    // One unit inside the panel's rectangle on both axes, where a square corner would still be
    // full blue.
    Rgb corner = At(p, {41, 41});
    EXPECT_LT(corner.b, 200) << "rounded corner of the panel shows what is behind it";

    // Yellow and white text pixels appear inside the label.
    int yellow = 0, white = 0;
    // These are pixels with rows from the top, not logical units. The label covers about columns
    // 33 to 220 and rows 600 to 686, and the loop scans most of that area.
    for (int y = 720 - 125; y < 720 - 45; ++y)
        for (int x = 40; x < 220; ++x) {
            uint32_t v = p.At(x, y);
            int r = v >> 24, gg = (v >> 16) & 255, b = (v >> 8) & 255;
            // The panel's blue has almost no red, so the background cannot be counted as either
            // text colour.
            if (r > 200 && gg > 200 && b < 80) ++yellow;
            if (r > 200 && gg > 200 && b > 200) ++white;
        }
    EXPECT_GT(yellow, 50) << "rich-text colour";
    EXPECT_GT(white, 50) << "base text colour";
    // A lower bound, one less than the six kinds of drawing listed, so sharing or splitting some
    // draws does not break the test.
    EXPECT_GE(stats_.drawCalls, 5);  // shadow map, ground, cube, line, particles, UI
}

TEST_F(VisualSmokeTest, MinimapCameraDrawsOnlyItsLayersInItsCorner) {
    Camera* main = MainCamera();
    // Every layer except 3; the minimap's mask below is the exact opposite, so the marker is
    // visible to one camera only.
    main->cullingMask = ~(1 << 3);
    Camera* minimap = Make("Minimap")->AddComponent<Camera>();
    minimap->transform()->SetPosition({0, 30, 0});
    minimap->transform()->SetRotation(Quaternion::Euler(90, 0, 0));
    minimap->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    // Drawn after the main camera, whose full-screen picture would otherwise cover the corner.
    minimap->depth = 1;
    minimap->clearFlags = CameraClearFlags::SolidColor;
    minimap->backgroundColor = {1, 0, 1, 1};
    minimap->cullingMask = 1 << 3;
    MeshRenderer* marker =
        Shape("Marker", PrimitiveType::Cube, Mat("Unlit/Color", Color::yellow()), {0, 1, 0}, {4, 1, 4});
    // Without this the marker stays on its default layer, where the main camera would draw it and
    // the minimap would not.
    marker->gameObject()->SetLayer(3);

    Pixels p = Render();

    // Just inside the viewport, which starts at 0.75 on both axes, and clear of the marker in its
    // middle.
    Vector2 corner{Screen::width() * 0.77f, Screen::height() * 0.77f};
    ExpectNear(At(p, corner), {255, 0, 255}, 2, "minimap background in its corner");
    // The viewport's centre, 0.75 + 0.25 / 2 = 0.875, shows the point straight below the minimap
    // camera, where the marker lies.
    Vector2 middle{Screen::width() * 0.875f, Screen::height() * 0.875f};
    ExpectNear(At(p, middle), ToRgb(Color::yellow()), 2, "the marker, seen from above by the minimap");
    Vector3 inMain = main->WorldToScreenPoint({0, 1, 0});
    // The scene has no ground, so where the marker is left out the main view shows plain sky.
    ExpectNear(At(p, {inMain.x, inMain.y}), ToRgb(kSky), 2, "the main camera skips the minimap's layer");
}

TEST_F(VisualSmokeTest, OverlayTextAndInstancedCopiesShareOneDraw) {
    MainCamera();
    // One material and one mesh for all the copies are what lets them be drawn together.
    auto shared = Mat("Unlit/Color", Color::green());
    auto cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    for (int i = 0; i < 50; ++i) {
        // Lays the copies out as ten columns, x from -5 to 4, by five rows, z from 0 to 4.
        auto* r = Shape("Copy", cube, shared, {static_cast<float>(i % 10) - 5, 1, static_cast<float>(i / 10)},
                        {0.5f, 0.5f, 0.5f});
        // Per-renderer colours do not split the batch.
        if (i % 2) r->material()->SetColor(Color::white());
    }
    // The rectangle's top edge is 20 units below the top of the screen, which is about pixel row
    // 13, where the scan below starts.
    Overlay::DrawText({20, Screen::height() - 100, 400, 80}, 48, Color::white(), "16.7 ms");

    Pixels p = Render();

    // All 50 copies in one batch, although half of them were recoloured; the overlay text is not
    // counted as a mesh batch.
    EXPECT_EQ(stats_.batches, 1);
    EXPECT_EQ(stats_.meshInstances, 50);
    int white = 0;
    for (int y = 13; y < 60; ++y)
        for (int x = 13; x < 200; ++x)
            if ((p.At(x, y) >> 8) == 0xffffff) ++white;
    EXPECT_GT(white, 30) << "overlay text at the top-left corner";
}

TEST_F(VisualSmokeTest, FilledImagesShowTheirFillAmount) {
    MainCamera()->clearFlags = CameraClearFlags::SolidColor;
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    // The bar runs from x = 100 to 500, so half full it ends at 300. The samples at 150 and 450
    // lie well to either side.
    auto* bar = Widget("Bar", canvas, {100, 100, 400, 60})->gameObject()->AddComponent<Image>();
    bar->color = Color::red();
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);
    // The circle's centre is (850, 250) and its radius 150. The samples at 900 or 800 and 300 or
    // 200 are 50 units off on each axis, one in each of three quarters.
    auto* pie = Widget("Cooldown", canvas, {700, 100, 300, 300})->gameObject()->AddComponent<Image>();
    pie->color = Color::green();
    pie->sprite = "circle";
    pie->imageType = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2;  // top
    pie->SetFillAmount(0.25f);
    auto* slanted = Widget("Note", canvas, {100, 600, 800, 120})->gameObject()->AddComponent<Text>();
    slanted->text = "<i>Wave 3</i>";
    slanted->fontSize = 80;

    Pixels p = Render();

    ExpectNear(At(p, {150, 130}), {255, 0, 0}, 2, "the filled half of the bar");
    ExpectNear(At(p, {450, 130}), ToRgb(kSky), 2, "the empty half of the bar");
    // A quarter turn clockwise from the top: the upper right quarter of the circle.
    ExpectNear(At(p, {900, 300}), {0, 255, 0}, 2, "inside the filled quarter");
    ExpectNear(At(p, {800, 300}), ToRgb(kSky), 2, "upper left quarter, not filled yet");
    ExpectNear(At(p, {900, 200}), ToRgb(kSky), 2, "lower right quarter, not filled yet");
    // 145 units from the centre on both axes is about 205 away, beyond the radius of 150.
    ExpectNear(At(p, {705, 105}), ToRgb(kSky), 2, "outside the circle");
    int white = 0;
    // The text box spans logical y from 600 to 720, which is pixel rows 240 to 320.
    for (int y = 720 - 480; y < 720 - 400; ++y)
        for (int x = 60; x < 400; ++x)
            if ((p.At(x, y) >> 8) == 0xffffff) ++white;
    EXPECT_GT(white, 100) << "italic text";
}

// Four colours in the corners of a 2 x 2 picture, stored top row first.
std::shared_ptr<Texture> Corners() {
    // Four opaque RGBA pixels: red and green on top, blue and white below. All four differ, so a
    // flipped or mirrored picture fails the checks.
    return std::make_shared<Texture>(
        2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

TEST_F(VisualSmokeTest, PngSpritesShowTheirPictureTintedAndFilledAndMaterialsTheirTexture) {
    Camera* camera = MainCamera();
    // White leaves the texture's colour unchanged when the two are multiplied.
    auto tiles = Mat("Unlit/Color", Color::white());
    // A single pixel gives the same colour everywhere on the ground, whatever the texture
    // coordinates are.
    tiles->SetMainTexture(std::make_shared<Texture>(1, 1, std::vector<uint8_t>{40, 200, 120, 255}));
    Shape("Ground", PrimitiveType::Plane, tiles, {0, 0, 0}, {5, 1, 5});
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    auto* icon = Widget("Icon", canvas, {100, 100, 400, 400})->gameObject()->AddComponent<Image>();
    icon->sprite.texture = Corners();
    icon->sprite.name = "corners";
    auto* tinted = Widget("Tinted", canvas, {600, 100, 200, 200})->gameObject()->AddComponent<Image>();
    // Takes over the texture along with the name, so all three images show the same picture.
    tinted->sprite = icon->sprite;
    tinted->color = Color{0.5f, 0.5f, 0.5f, 1};
    auto* bar = Widget("Bar", canvas, {1000, 100, 400, 400})->gameObject()->AddComponent<Image>();
    bar->sprite = icon->sprite;
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->SetFillAmount(0.5f);

    Pixels p = Render();

    // The samples sit 30 units in from the edges of a 400-unit picture, near the corners and away
    // from the middle, where neighbouring colours could blend.
    ExpectNear(At(p, {130, 470}), {255, 0, 0}, 3, "top left of the picture");
    ExpectNear(At(p, {470, 470}), {0, 255, 0}, 3, "top right");
    ExpectNear(At(p, {130, 130}), {0, 0, 255}, 3, "bottom left");
    ExpectNear(At(p, {470, 130}), {255, 255, 255}, 3, "bottom right");
    // The lower left of the picture is blue, and 255 * 0.5 rounds to 128.
    ExpectNear(At(p, {615, 115}), {0, 0, 128}, 3, "a tinted picture is multiplied by its colour");
    ExpectNear(At(p, {1030, 470}), {255, 0, 0}, 3, "the filled half shows the picture's left half");
    ExpectNear(At(p, {1030, 130}), {0, 0, 255}, 3, "and its lower left");
    // The bar spans x from 1000 to 1400 and is filled up to 1200. Filling must cut the picture
    // off, not squeeze it, so neither green nor white may appear here.
    ExpectNear(At(p, {1370, 470}), {40, 200, 120}, 3, "past the fill: the ground behind, not the right half");
    Vector3 ground = camera->WorldToScreenPoint({6, 0, -3});
    ExpectNear(At(p, {ground.x, ground.y}), {40, 200, 120}, 3, "the ground in its texture's colour");
}

TEST_F(VisualSmokeTest, WorldSpaceHealthBarSitsOverItsUnit) {
    Camera* camera = MainCamera();
    GameObject* bar = Make("Bar");
    bar->transform()->SetPosition({2, 3, 0});
    // Turns canvas units into world units: 200 x 40 becomes 2 x 0.4. Centred on x = 2, the bar
    // runs from 1 to 3 in the world.
    bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    bar->AddComponent<RectTransform>()->sizeDelta = {200, 40};
    GameObject* fill = Make("Fill", bar);
    auto* rt = fill->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // With the anchors stretched to the parent's corners, a size of zero means exactly as large as
    // the parent.
    rt->sizeDelta = {0, 0};
    auto* image = fill->AddComponent<Image>();
    image->color = {1, 0.5f, 0, 1};
    image->imageType = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->SetFillAmount(0.5f);

    Pixels p = Render();

    // Half full, the bar is coloured from x = 1 to 2, so 1.5 and 2.5 are the middles of the filled
    // and the empty half.
    Vector3 filled = camera->WorldToScreenPoint({1.5f, 3, 0});
    Vector3 empty = camera->WorldToScreenPoint({2.5f, 3, 0});
    ExpectNear(At(p, {filled.x, filled.y}), {255, 128, 0}, 3, "the filled half, in the world");
    ExpectNear(At(p, {empty.x, empty.y}), ToRgb(kSky), 2, "the empty half shows the sky");
}

}  // namespace
}  // namespace platform
