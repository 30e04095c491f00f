#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class ContentDatabase;

// How the desktop game runs; the command line fills it.
struct DesktopOptions {
    std::string screenshot;  // render off a hidden window, save this PNG and quit
    std::string capture;     // draw and show the window as in play, save its picture at `after` and quit
    double after = 0;        // seconds of game time before the screenshot or capture
    double frameTime = 0;    // a fixed step per frame (scripted runs); 0: the display's pace
    std::string script;      // the scenario script driving the run, if any (for messages)
    bool development = false;
    float renderScale = 1;    // the world's fraction of the window's resolution (GlRenderer)
    bool lowQuality = false;  // cheaper shadows (GlRenderer::SetLowQuality)
    int startScene = 0;
    int width = 1280, height = 720;
    double seconds = 0;  // the run ends after this much game time; 0: no limit
    // >= 0: the frames after this many seconds of play are drawn unpaced and timed, and their
    // frame times summed up at the end; the frames before are played without being drawn.
    double frameReportFrom = -1;
    bool profilePasses = false;  // the report times each render pass apart (RenderStats::profile)
    // With a screenshot: the same moment drawn at each of these window sizes (the first is the
    // window's), saved as the screenshot's name with _WxH before its extension.
    std::vector<std::pair<int, int>> sizes;
    // Called before every frame with its index and frame time (a scenario script's steps).
    std::function<void(int frame, double frameTime)> beforeFrame;
    // True once the per-frame work has nothing left to do; the run then ends.
    std::function<bool()> finished;
    // Called once after the last frame, while its scene is still loaded (a recorder's checks).
    std::function<void()> afterLastFrame;
};

// The desktop game: a window, input, sound and the renderer around the engine's frame, until
// the window closes or the game quits. Returns the process exit code.
int RunDesktop(const DesktopOptions& options, ContentDatabase& db);

#ifdef __EMSCRIPTEN__
// The same game in a browser page: starts it and hands its frame to the browser's animation
// frames, then returns at once. `options` and `db` must live as long as the page.
bool StartInBrowser(const DesktopOptions& options, ContentDatabase& db);
#endif

}  // namespace platform
