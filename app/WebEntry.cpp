#ifdef __EMSCRIPTEN__
#include "app/WebEntry.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/ScriptPath.h"
#include "game/GameModule.h"
#include "game/flow/GameManager.h"
#include "platform/backend/desktop/DesktopGame.h"
#include "platform/backend/web/WebPrefsStore.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/Prefs.h"

namespace roadhold {

using namespace platform;

namespace {

// Where web/pre.js puts the preloaded content and mounts the IndexedDB store.
constexpr const char* kContentFolder = "/content";
constexpr const char* kDataFolder = "/data";

// What the browser's frames use; it lives as long as the page.
struct WebSession {
    ContentDatabase db{kContentFolder};
    DesktopOptions options;
};

// The world's render scale for the page's ?quality= (web/index.html caps the pixel ratio by the
// same choice): a phone's GPU shades the world at a fraction of a high-density screen's pixels,
// the interface stays sharp.
// The body is JavaScript, whose === a C++ formatter would split.
// clang-format off
EM_JS(float, PageRenderScale, (), {
    const q = new URLSearchParams(location.search).get('quality');
    return q === 'low' ? 0.5 : q === 'high' ? 1.0 : 0.75;
});
// clang-format on

}  // namespace

namespace {

// The page puts up its "could not start" page with the last error lines printed.
int StartFailed() {
    EM_ASM(if (Module.roadholdStartFailed) Module.roadholdStartFailed(););
    return 1;
}

}  // namespace

int RunWeb() {
    game::RegisterAllModules();
    Debug::SetEcho(true);
    auto* session = new WebSession;
    ContentDatabase::SetActive(&session->db);
    AssetLibrary::SetActive(&session->db.assets());
    if (!session->db.LoadProject()) {
        for (const ContentError& e : session->db.errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return StartFailed();
    }
    Application::SetPersistentDataPath(kDataFolder);
    Prefs::Install(std::make_unique<WebPrefsStore>(kDataFolder));
    if (!Prefs::loadProblem().empty()) std::fprintf(stderr, "%s\n", Prefs::loadProblem().c_str());
    session->options.renderScale = PageRenderScale();
    session->options.lowQuality = PageRenderScale() < 0.75f;
    return StartInBrowser(session->options, session->db) ? 0 : StartFailed();
}

}  // namespace roadhold

extern "C" {

// Reads a value by the scenario scripts' selectors ("GameManager.coinCount", "prefs.currentLevel"),
// for the browser test and for looking into a running game from the page's console.
EMSCRIPTEN_KEEPALIVE const char* roadhold_read(const char* selector) {
    static std::string text;
    roadhold::Cursor c = roadhold::Resolve(selector ? selector : "");
    text = c.kind == roadhold::Cursor::Kind::None ? "" : c.Read().ToString();
    return text.c_str();
}

// The page was hidden (another tab, the phone locked): a running battle pauses with the game's
// own pause control, and stays paused until the player resumes it.
EMSCRIPTEN_KEEPALIVE void roadhold_page_hidden() {
    platform::Scene* scene = platform::Scene::active();
    auto* gm = scene ? scene->FindObjectOfType<game::GameManager>() : nullptr;
    if (gm && gm->mainGameIsRunning && !gm->gameIsPaused) gm->SettingBtn();
}

// The browser's back button: the same as Escape on the desktop, the pause panel opens or closes.
// Returns 1 when a battle took it, 0 when the page may go back itself (the menu).
EMSCRIPTEN_KEEPALIVE int roadhold_back() {
    platform::Scene* scene = platform::Scene::active();
    auto* gm = scene ? scene->FindObjectOfType<game::GameManager>() : nullptr;
    if (!gm || !gm->mainGameIsRunning || gm->levelOver()) return 0;
    gm->BackBtn();
    return 1;
}
}
#endif
