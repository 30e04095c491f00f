#include "platform/backend/desktop/DesktopGame.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/audio/AudioOutput.h"
#include "platform/backend/desktop/FramePacer.h"
#include "platform/backend/gl/GlFramebuffer.h"
#include "platform/backend/gl/GlRenderer.h"
#include "platform/backend/gl/Screenshot.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/Prefs.h"
#include "platform/services/SceneManager.h"

namespace platform {
namespace {

class DesktopGame {
public:
    explicit DesktopGame(const DesktopOptions& o)
        : o_(o), screenshotMode_(!o.screenshot.empty()), captureMode_(!o.capture.empty()) {}
    ~DesktopGame() {
        Engine::SetInputHook(nullptr);
        Engine::SetRenderHook(nullptr);
        audio_.Close();
    }

    int Run(ContentDatabase& db);
    // The frame as a step, for a platform that calls it (the browser's animation frames).
    bool Begin(ContentDatabase& db);
    bool Step();
    int End();
    void RunInBrowser() { browser_ = true; }

private:
    bool Open();
    void PumpEvents();
    void Resized();
    void Render();
    void MatchVsync();
    void WatchVsync(double frameTime);
    bool SavePicture(const std::string& file);
    bool SavePictureAtEverySize();
    void PrintFrameReport() const;

    const DesktopOptions& o_;
    const bool screenshotMode_;
    const bool captureMode_;  // the visible window, every frame drawn and shown
    SdlWindow window_;
    SdlInput input_;
    SdlAudioDevice audio_;
    GlRenderer renderer_;
    GlFramebuffer offscreen_;
    ScreenMapping mapping_;
    RenderStats stats_;
    FramePacer pacer_;
    FramePacer wallClock_;  // the real frame time, also where the game steps a fixed one
    bool renderThisFrame_ = true;
    bool requestedVsync_ = true;  // what the window was opened with
    bool vsyncIgnored_ = false;
    int fastFrames_ = 0;
    bool browser_ = false;
    int frame_ = 0;
    double simulated_ = 0;
    int exitCode_ = 0;
    // The frame report's timed frames.
    std::vector<double> frameMilliseconds_;
    double rendererMilliseconds_ = 0;
    long drawCalls_ = 0;
    long triangles_ = 0, instances_ = 0;
    double passMilliseconds_[static_cast<int>(RenderPass::Count)] = {};
};

bool DesktopGame::Open() {
    std::string error;
    SdlWindow::Settings settings;
    settings.width = o_.width;
    settings.height = o_.height;
    settings.hidden = screenshotMode_;
    settings.vsync = !screenshotMode_;
    if (!window_.Open(settings, error)) {
        // The page says for itself what to try in a browser.
        std::fprintf(stderr, "roadhold: %s%s\n", error.c_str(),
                     browser_ ? "" : " (without a display, run with --headless)");
        return false;
    }
    if (!renderer_.Init(error)) {
        std::fprintf(stderr, "roadhold: the renderer cannot start: %s\n", error.c_str());
        return false;
    }
    renderer_.SetRenderScale(o_.renderScale);
    renderer_.SetLowQuality(o_.lowQuality);
    if (browser_) renderer_.SetErrorCheckInterval(600);  // ten seconds at 60 fps
    stats_.profile = o_.profilePasses;
    Resized();
    if (screenshotMode_ && !offscreen_.Resize(mapping_.drawableWidth, mapping_.drawableHeight)) {
        std::fprintf(stderr, "roadhold: cannot make a %dx%d off-screen target for the screenshot\n",
                     mapping_.drawableWidth, mapping_.drawableHeight);
        return false;
    }
    // The game plays on without sound when there is no device.
    if (!screenshotMode_ && !audio_.Open(AudioOutput::Main(), error))
        std::fprintf(stderr, "roadhold: %s; playing without sound\n", error.c_str());
    Engine::SetInputHook([this] { PumpEvents(); });
    Engine::SetRenderHook([this] { Render(); });
    return true;
}

void DesktopGame::Resized() {
    mapping_ = window_.mapping();
    if (screenshotMode_) mapping_ = ScreenMapping::For(o_.width, o_.height, o_.width, o_.height);
    Screen::SetFromDevicePixels(mapping_.drawableWidth, mapping_.drawableHeight);
    input_.SetMapping(mapping_);
}

void DesktopGame::PumpEvents() {
    for (WindowRequest r : input_.Pump()) {
        if (r == WindowRequest::Quit) Application::Quit();
        if (r == WindowRequest::ToggleFullscreen) window_.ToggleFullscreen();
        if (r == WindowRequest::Resized) Resized();
    }
}

void DesktopGame::Render() {
    if (!renderThisFrame_) return;
    if (screenshotMode_) offscreen_.Bind();
    renderer_.RenderFrame(Scene::active(), mapping_, stats_);
}

void DesktopGame::MatchVsync() {
    // Vsync caps the rate at the display's; a higher target (development mode) needs it off.
    bool want = Time::targetFrameRate() <= 0 || Time::targetFrameRate() <= window_.refreshRate();
    // Asked once per change: a driver that refuses keeps refusing.
    if (want == requestedVsync_) return;
    requestedVsync_ = want;
    window_.SetVsync(want);
}

void DesktopGame::WatchVsync(double frameTime) {
    if (!window_.vsync() || vsyncIgnored_ || window_.minimised()) return;
    // A hundred frames in a row well under the display's period: presenting does not wait.
    double period = 1.0 / window_.refreshRate();
    fastFrames_ = frameTime > 0 && frameTime < period * 0.5 ? fastFrames_ + 1 : 0;
    if (fastFrames_ >= 100) vsyncIgnored_ = true;
}

// Reads whatever the frame was drawn into: the off-screen target, or the window's back buffer
// before it is shown.
bool DesktopGame::SavePicture(const std::string& file) {
    std::string error;
    Pixels pixels = ReadFramebuffer(mapping_.drawableWidth, mapping_.drawableHeight);
    if (!WritePng(file, pixels, error)) {
        std::fprintf(stderr, "roadhold: %s\n", error.c_str());
        return false;
    }
    std::printf("%s: %s (%dx%d, %d draw calls)\n", screenshotMode_ ? "screenshot" : "capture", file.c_str(),
                pixels.width, pixels.height, stats_.drawCalls);
    return true;
}

// One moment, drawn again at each size: the layout and the cameras follow the screen's shape, the
// game's time does not move between the pictures.
bool DesktopGame::SavePictureAtEverySize() {
    std::filesystem::path file(o_.screenshot);
    for (const auto& [w, h] : o_.sizes) {
        if (w != mapping_.drawableWidth || h != mapping_.drawableHeight) {
            mapping_ = ScreenMapping::For(w, h, w, h);
            Screen::SetFromDevicePixels(w, h);
            if (!offscreen_.Resize(w, h)) {
                std::fprintf(stderr, "roadhold: cannot make a %dx%d off-screen target for the screenshot\n", w, h);
                return false;
            }
            // A frame of no time: what follows the screen (the minimap's corner) takes the new
            // shape, nothing moves, and the frame draws itself.
            Engine::Frame(0.0f);
        }
        std::filesystem::path sized = file.parent_path() / (file.stem().string() + "_" + std::to_string(w) + "x" +
                                                            std::to_string(h) + file.extension().string());
        if (!SavePicture(sized.string())) return false;
    }
    return true;
}

#ifndef __EMSCRIPTEN__
// When the X server goes away, Xlib's default handler calls exit() from inside a frame: the
// engine's singletons are then torn down, in whatever order they were made, while a scene still
// holds their objects. Every save is already on the disk, so the game stops there instead.
int DisplayGone(void*) {
    std::fprintf(stderr, "roadhold: the display went away while the game was running; stopping\n");
    std::fflush(nullptr);
    std::_Exit(1);
}
#endif

// Watched from before the window opens (the display can go while it opens) and again after, in
// case the video driver set a handler of its own; without Xlib (another video driver, the browser)
// there is nothing to watch.
void StopWhenTheDisplayGoesAway() {
#ifndef __EMSCRIPTEN__
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY);
    if (!x11) return;
    using Handler = int (*)(void*);
    if (auto set = reinterpret_cast<Handler (*)(Handler)>(::dlsym(x11, "XSetIOErrorHandler"))) set(&DisplayGone);
    ::dlclose(x11);
#endif
}

bool DesktopGame::Begin(ContentDatabase& db) {
    StopWhenTheDisplayGoesAway();
    if (!Open()) return false;
    StopWhenTheDisplayGoesAway();
    SceneManager::Install(db);
    if (!SceneManager::LoadNow(o_.startScene)) {
        std::fprintf(stderr, "roadhold: cannot start scene %d\n", o_.startScene);
        SceneManager::Uninstall();
        return false;
    }
    return true;
}

bool DesktopGame::Step() {
    auto start = std::chrono::steady_clock::now();
    // Pictures and scripts step a fixed frame time, so the same run gives the same frames.
    const double fixedStep = o_.frameTime > 0 ? o_.frameTime : (screenshotMode_ || captureMode_ ? 1.0 / 60.0 : 0.0);
    double frameTime = fixedStep;
    double realFrameTime = wallClock_.Wait(0);
    const bool reporting = o_.frameReportFrom >= 0;
    const bool timed = reporting && simulated_ >= o_.frameReportFrom - 1e-9;
    if (reporting) renderThisFrame_ = timed;
    if (!screenshotMode_ && !reporting) {
        MatchVsync();
        // Vsync paces a visible window; a minimised one, or a display that ignores vsync
        // (virtual screens, some drivers), would spin without the pacer. The browser paces itself.
        bool displayPaces = browser_ || (window_.vsync() && !vsyncIgnored_ && !window_.minimised());
        double waited = pacer_.Wait(displayPaces ? 0 : std::max(Time::targetFrameRate(), 30));
        WatchVsync(waited);
        if (fixedStep <= 0) frameTime = waited;
    }
    bool pictureDue = simulated_ + frameTime >= o_.after - 1e-9;
    if (screenshotMode_) renderThisFrame_ = pictureDue;
    if (o_.beforeFrame) o_.beforeFrame(frame_, frameTime);
    Engine::Frame(static_cast<float>(frameTime), static_cast<float>(realFrameTime));
    simulated_ += frameTime;
    ++frame_;
    if ((screenshotMode_ || captureMode_) && pictureDue) {
        bool saved = screenshotMode_ && !o_.sizes.empty() ? SavePictureAtEverySize()
                                                          : SavePicture(screenshotMode_ ? o_.screenshot : o_.capture);
        exitCode_ = saved ? 0 : 1;
        return false;
    }
    if (!screenshotMode_ && !browser_ && renderThisFrame_) window_.Present();
    if (timed) {
        frameMilliseconds_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        rendererMilliseconds_ += stats_.cpuMilliseconds;
        drawCalls_ += stats_.drawCalls;
        triangles_ += stats_.triangles;
        instances_ += stats_.meshInstances;
        for (int p = 0; p < static_cast<int>(RenderPass::Count); ++p)
            passMilliseconds_[p] += stats_.passMilliseconds[p];
    }
    if (SceneManager::loadFailed()) {
        exitCode_ = 1;
        return false;
    }
    if (o_.seconds > 0 && simulated_ >= o_.seconds - 1e-9) return false;
    return !(Application::quitRequested() || (o_.finished && o_.finished()));
}

// The timed frames' wall-clock times, whole frames (the game's step, drawing and presenting),
// as the median and the 95th percentile, for benchmarks.
void DesktopGame::PrintFrameReport() const {
    if (frameMilliseconds_.empty()) {
        std::printf("frames: none timed (the run ended before %.2f s of play)\n", o_.frameReportFrom);
        return;
    }
    std::vector<double> sorted = frameMilliseconds_;
    std::sort(sorted.begin(), sorted.end());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * sorted.size()))]; };
    double n = static_cast<double>(sorted.size());
    std::printf(
        "frames: %zu timed at %dx%d, render scale %.2f: frame time p50 %.2f ms (%.1f fps), p95 %.2f ms; renderer "
        "%.2f ms and %.0f draw calls per frame\n",
        sorted.size(), mapping_.drawableWidth, mapping_.drawableHeight, o_.renderScale, at(0.5), 1000.0 / at(0.5),
        at(0.95), rendererMilliseconds_ / n, static_cast<double>(drawCalls_) / n);
    std::printf("  %.0f meshes and %.0f triangles per frame (the shadow map's included)\n",
                static_cast<double>(instances_) / n, static_cast<double>(triangles_) / n);
    if (!o_.profilePasses) return;
    for (int p = 0; p < static_cast<int>(RenderPass::Count); ++p)
        std::printf("  %-20s %6.2f ms per frame\n", kRenderPassNames[p], passMilliseconds_[p] / n);
}

int DesktopGame::End() {
    if (o_.frameReportFrom >= 0) PrintFrameReport();
    if (o_.afterLastFrame) o_.afterLastFrame();
    Prefs::Save();
    SceneManager::Uninstall();
    return exitCode_;
}

int DesktopGame::Run(ContentDatabase& db) {
    if (!Begin(db)) return 1;
    while (Step()) {
    }
    return End();
}

}  // namespace

int RunDesktop(const DesktopOptions& options, ContentDatabase& db) {
    Application::SetDevelopmentBuild(options.development);
    auto game = std::make_unique<DesktopGame>(options);
    return game->Run(db);
}

#ifdef __EMSCRIPTEN__
bool StartInBrowser(const DesktopOptions& options, ContentDatabase& db) {
    Application::SetDevelopmentBuild(options.development);
    // The browser calls every frame after this returns: the game lives as long as the page.
    auto* game = new DesktopGame(options);
    game->RunInBrowser();
    if (!game->Begin(db)) return false;
    emscripten_set_main_loop_arg([](void* g) { static_cast<DesktopGame*>(g)->Step(); }, game, 0, 0);
    return true;
}
#endif

}  // namespace platform
