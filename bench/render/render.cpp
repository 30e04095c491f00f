// Renders a battle-sized scene at 1280 x 720 off a hidden window and reports what a frame costs
// the renderer: CPU milliseconds inside it (gathering, batching, GL calls), the frame including
// the GPU finishing, and draw calls per frame.
//   bench_render [frames] [picture.png]   (300 frames by default; starts its own Xvfb unless
//                                          ROADHOLD_USE_DISPLAY is set; saves the last frame if asked)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/desktop/ScreenMapping.h"
#include "platform/backend/desktop/VirtualDisplay.h"
#include "platform/backend/gl/Gl.h"
#include "platform/backend/gl/GlFramebuffer.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/Screenshot.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Screen.h"
#include "platform/scene/CoreModule.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"

using namespace platform;

namespace {

// These two numbers feed the framebuffer, the screen size, the mapping and the picture read back
// at the end, which must all agree, so change the size here.
constexpr int kWidth = 1280, kHeight = 720;

// Each shape is created once, and Build hands the same pointers to every part, so hundreds of
// objects share five meshes. The initialisers run when main constructs this struct, after the
// modules are registered.
struct Meshes {
    std::shared_ptr<Mesh> cube = Mesh::CreatePrimitive(PrimitiveType::Cube);
    std::shared_ptr<Mesh> sphere = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    std::shared_ptr<Mesh> cylinder = Mesh::CreatePrimitive(PrimitiveType::Cylinder);
    std::shared_ptr<Mesh> capsule = Mesh::CreatePrimitive(PrimitiveType::Capsule);
    std::shared_ptr<Mesh> plane = Mesh::CreatePrimitive(PrimitiveType::Plane);
};

// Each call makes a new material. Build therefore calls it outside its loops, so that 300 enemy
// bodies hold one material instead of 300.
std::shared_ptr<Material> Mat(const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->SetColor(c);
    return m;
}

// Position and scale are relative to the parent; the ground passes a null parent. The object is
// returned so that the caller can change it further, as Build does with some turrets.
GameObject* Part(Scene& s, const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& m, Vector3 local, Vector3 scale) {
    GameObject* go = s.CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalScale(scale);
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    return go;
}

// A billboard health bar over a unit: a world-space canvas with a back and a fill.
void HealthBar(Scene& s, Transform* parent, float fill) {
    GameObject* bar = s.CreateGameObject("Bar", parent);
    bar->transform()->SetLocalPosition({0, 2.2f, 0});
    // The canvas is laid out in its own units and shrunk by this scale: 120 by 16 becomes 1.2 by
    // 0.16 in the world.
    bar->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    bar->AddComponent<RectTransform>()->sizeDelta = {120, 16};
    // The back is created before the fill, so the fill comes later among the siblings.
    for (int i = 0; i < 2; ++i) {
        GameObject* g = s.CreateGameObject(i ? "Fill" : "Back", bar->transform());
        auto* rt = g->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero sizeDelta stretch the image over the whole 120
        // by 16 bar.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        auto* image = g->AddComponent<Image>();
        image->color = i ? Color{0.8f, 0.15f, 0.1f, 1} : Color{0.1f, 0.1f, 0.1f, 0.8f};
        if (i) {
            image->imageType = ImageType::Filled;
            image->fillMethod = FillMethod::Horizontal;
            image->SetFillAmount(fill);
        }
    }
}

// Only the root transforms of enemies are listed; units and effects stay where Build put them. The
// pointers do not own anything and are valid only while the scene lives.
struct Battle {
    std::vector<Transform*> movers;
};

// Every random draw comes from the one sequence that main seeds, so adding, removing or reordering
// a draw here shifts everything placed after it and makes timings hard to compare with earlier
// runs.
Battle Build(Scene& s, const Meshes& m) {
    Battle b;
    GameObject* cam = s.CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 28, -38});
    // The aim is worked out from the current position, so the camera has to be moved first.
    cam->transform()->LookAt({0, 0, 8});
    cam->AddComponent<Camera>()->backgroundColor = {0.55f, 0.7f, 0.9f, 1};
    GameObject* sun = s.CreateGameObject("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>();
    Part(s, "Ground", nullptr, m.plane, Mat({0.45f, 0.55f, 0.3f, 1}), {0, 0, 10}, {10, 1, 10});

    auto enemyBody = Mat({0.5f, 0.45f, 0.45f, 1}), enemyTurret = Mat({0.6f, 0.25f, 0.2f, 1});
    for (int i = 0; i < 300; ++i) {
        GameObject* e = s.CreateGameObject("Enemy");
        // Braces fix the order of the two draws, x before z. Ordinary call parentheses would leave
        // that order to the compiler, and the layout could differ between builds.
        e->transform()->SetPosition({Random::Range(-30.0f, 30.0f), 0, Random::Range(10.0f, 60.0f)});
        e->transform()->SetRotation(Quaternion::Euler(0, Random::Range(0.0f, 360.0f), 0));
        Part(s, "Body", e->transform(), m.cube, enemyBody, {0, 0.5f, 0}, {1.2f, 0.8f, 1.8f});
        GameObject* turret =
            Part(s, "Turret", e->transform(), m.cylinder, enemyTurret, {0, 1.1f, 0}, {0.7f, 0.2f, 0.7f});
        // Some enemies flash when hit: their own material copy keeps its batch.
        if (i % 5 == 0) turret->GetComponent<MeshRenderer>()->material()->SetColor({1, 0.4f, 0.3f, 1});
        // The bar is a child of the enemy, so it travels and turns with it. The lowest fill is
        // 0.2, so no bar starts empty.
        HealthBar(s, e->transform(), Random::Range(0.2f, 1.0f));
        // Moving the root is enough, because the body, turret and bar hang from it.
        b.movers.push_back(e->transform());
    }
    auto unitBody = Mat({0.42f, 0.45f, 0.25f, 1}), unitHead = Mat({0.85f, 0.7f, 0.55f, 1});
    for (int i = 0; i < 100; ++i) {
        GameObject* u = s.CreateGameObject("Unit");
        u->transform()->SetPosition({Random::Range(-20.0f, 20.0f), 0, Random::Range(-8.0f, 4.0f)});
        Part(s, "Body", u->transform(), m.capsule, unitBody, {0, 1, 0}, {0.5f, 0.5f, 0.5f});
        Part(s, "Head", u->transform(), m.sphere, unitHead, {0, 1.7f, 0}, {0.35f, 0.35f, 0.35f});
        // Every tenth of 100 units gives the 10 lasers named in the printed summary.
        if (i % 10 == 0) {
            auto* laser = u->AddComponent<LineRenderer>();
            laser->SetPositions({{0, 1.5f, 0}, {0, 1.5f, 30}});
            // The two points are relative to the unit: from 1.5 above its origin to 30 ahead. In
            // world space all ten lasers would lie on top of each other at the scene's origin.
            laser->useWorldSpace = false;
            laser->SetColor({1, 0.2f, 0.2f, 0.8f});
        }
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* fx = s.CreateGameObject("Explosion");
        fx->transform()->SetPosition({Random::Range(-25.0f, 25.0f), 0.5f, Random::Range(10.0f, 50.0f)});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->startSpeed = 3;
        ps->startLifetime = 2;
        ps->rateOverTime = 40;
        ps->startColor = i % 2 ? Color{1, 0.6f, 0.2f, 1} : Color{0.3f, 0.3f, 0.3f, 0.6f};
        // Odd systems get an additive material of their own and even ones are left without a
        // MeshRenderer, so the scene covers both cases, ten of each.
        if (i % 2) {
            fx->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Particles/Unlit"));
            fx->GetComponent<MeshRenderer>()->sharedMaterial()->EnableKeyword("_ADDITIVE");
        }
        // At 40 particles a second living 2 seconds, a system settles at about 80. Emitting 80 at
        // once starts it near that load, so early frames are not cheaper than late ones.
        ps->Emit(80);
    }
    GameObject* hud = s.CreateGameObject("HUD");
    hud->AddComponent<Canvas>();
    for (int i = 0; i < 6; ++i) {
        GameObject* card = s.CreateGameObject("Card", hud->transform());
        auto* rt = card->AddComponent<RectTransform>();
        // With both anchors on the same corner, sizeDelta is the card's actual size, and the zero
        // pivot makes anchoredPosition the place of the card's own corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        // Cards 170 wide at steps of 190 leave gaps of 20. The sixth runs from 990 to 1160, inside
        // the 1280 width.
        rt->anchoredPosition = {40.0f + i * 190.0f, 30};
        rt->sizeDelta = {170, 230};
        auto* image = card->AddComponent<Image>();
        image->sprite = "panel";
        image->color = {0.15f, 0.15f, 0.2f, 0.9f};
        GameObject* label = s.CreateGameObject("Price", card->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->anchorMin = {0, 0};
        lrt->anchorMax = {1, 1};
        lrt->sizeDelta = {0, 0};
        auto* text = label->AddComponent<Text>();
        // Prices run from 50 to 300, so the six labels hold different strings.
        text->text = "Soldier\n<color=yellow>" + std::to_string(50 * (i + 1)) + "</color>";
        text->fontSize = 40;
        text->alignment = TextAnchor::MiddleCenter;
    }
    return b;
}

// Motion depends on the frame number and fixed steps, not on the clock, so a slow and a fast
// machine are given the same scene for the same frame.
void Move(Battle& b, const std::vector<ParticleSystem*>& systems, int frame) {
    for (size_t i = 0; i < b.movers.size(); ++i) {
        Vector3 p = b.movers[i]->position();
        p.z -= 0.02f;
        // Enemies that pass z = 8 go back to 60, which keeps the crowd in the field on long runs.
        // One that starts at 10 gets there after about 100 frames.
        if (p.z < 8) p.z = 60;
        b.movers[i]->SetPosition(p);
        // Each enemy turns one degree a frame, offset by its index, so no enemy keeps its
        // transform from one frame to the next.
        b.movers[i]->SetRotation(Quaternion::Euler(0, static_cast<float>(frame + static_cast<int>(i)), 0));
    }
    // A fixed sixtieth of a second per frame makes 300 frames equal 5 simulated seconds.
    for (ParticleSystem* ps : systems) ps->Simulate(1.0f / 60.0f);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1, as are negative counts. At least
    // one frame is needed for the median's index and for the divisions by frames.
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    VirtualDisplay display;
    std::string error;
    if (!display.Ensure(error)) {
        std::fprintf(stderr, "bench_render: no display: %s\n", error.c_str());
        return 1;
    }
    SdlWindow window;
    SdlWindow::Settings settings;
    settings.hidden = true;
    settings.vsync = false;
    // The renderer and framebuffer are declared after the window, so they are destroyed before it,
    // while the window still exists.
    GlRenderer renderer;
    GlFramebuffer target;
    // The order matters: the window comes first, then the renderer, then the framebuffer, and the
    // first failure stops the chain.
    if (!window.Open(settings, error) || !renderer.Init(error) || !target.Resize(kWidth, kHeight)) {
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
        return 1;
    }
    RegisterCoreModule();
    RegisterRenderModule();
    RegisterUiModule();
    // A fixed seed gives the same battle on every run, and it must be set before Build draws from
    // it.
    Random::InitState(7);
    Screen::SetFromDevicePixels(kWidth, kHeight);
    ScreenMapping mapping = ScreenMapping::For(kWidth, kHeight, kWidth, kHeight);
    auto scene = std::make_unique<Scene>("Battle");
    Scene::SetActive(scene.get());
    Meshes meshes;
    Battle battle = Build(*scene, meshes);
    // Collected once after Build, so a system added later would not be stepped by Move.
    std::vector<ParticleSystem*> systems = scene->FindObjectsOfType<ParticleSystem>();

    target.Bind();
    RenderStats stats;
    for (int i = 0; i < 10; ++i) renderer.RenderFrame(scene.get(), mapping, stats);  // warm-up: uploads, shaders
    // Waits for the warm-up work to leave the GPU; otherwise the first measured frame would pay
    // for it.
    glFinish();
    std::vector<double> cpu, draws, whole;
    long drawCalls = 0, instances = 0, particles = 0, quads = 0;
    for (int f = 0; f < frames; ++f) {
        // Runs before the clock starts, so moving enemies and simulating particles is not counted
        // as frame cost.
        Move(battle, systems, f);
        auto start = std::chrono::steady_clock::now();
        renderer.RenderFrame(scene.get(), mapping, stats);
        // Blocks until the GPU is done, so the span covers its work too and not just the
        // submitting of commands.
        glFinish();
        whole.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(stats.cpuMilliseconds);
        draws.push_back(stats.drawMilliseconds);
        drawCalls += stats.drawCalls;
        instances += stats.meshInstances;
        particles += stats.particles;
        quads += stats.uiQuads;
    }
    // The vector is taken by copy on purpose: sorting the caller's would break the pairing of
    // cpu[i] with draws[i] needed further down. For an even count it picks the upper middle value,
    // index 150 of 300.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return sum / static_cast<double>(v.size());
    };
    std::printf("bench_render: %d frames at %dx%d, %s\n", frames, kWidth, kHeight,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // These counts are plain text, not measured, so they have to be edited together with Build.
    std::printf(
        "  scene: 300 enemies (2 meshes + health bar each), 100 units (2 meshes), 20 particle systems, 10 lasers, 6 "
        "cards\n");
    std::printf("  renderer CPU ms/frame: median %.3f, mean %.3f\n", median(cpu), mean(cpu));
    std::printf("    of which inside draw calls (the GL driver): median %.3f, mean %.3f\n", median(draws), mean(draws));
    // The subtraction is done frame by frame, since the median of the differences is generally not
    // the difference of the medians.
    std::vector<double> own(cpu.size());
    for (size_t i = 0; i < cpu.size(); ++i) own[i] = cpu[i] - draws[i];
    std::printf("    the renderer's own work and state/upload calls: median %.3f, mean %.3f\n", median(own), mean(own));
    std::printf("  frame incl. GPU finish ms: median %.3f, mean %.3f\n", median(whole), mean(whole));
    std::printf("  per frame: %.1f draw calls, %.1f mesh instances, %.1f particles, %.1f UI quads\n",
                static_cast<double>(drawCalls) / frames, static_cast<double>(instances) / frames,
                static_cast<double>(particles) / frames, static_cast<double>(quads) / frames);
    // The target still holds the last measured frame. A failed write is reported, but the exit
    // code stays 0.
    if (argc > 2 && !WritePng(argv[2], ReadFramebuffer(kWidth, kHeight), error))
        std::fprintf(stderr, "bench_render: %s\n", error.c_str());
    // The pointers in battle and systems dangle from here on and must not be used.
    scene.reset();
    Scene::SetActive(nullptr);
    return 0;
}
