#ifdef __EMSCRIPTEN__
#include "app/WebEntry.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Autoplay.h"
#include "app/ScriptPath.h"
#include "game/GameModule.h"
#include "game/combat/PlayerBase.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelFiles.h"
#include "game/flow/LevelWriter.h"
#include "game/flow/SavedProgress.h"
#include "platform/backend/desktop/DesktopGame.h"
#include "platform/backend/web/WebPrefsStore.h"
#include "platform/content/ProjectSettings.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"
#include "platform/services/SceneManager.h"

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

// ---- the level editor (web/editor.html) ----------------------------------------------------

// The checker's errors of a level's text read as level `number`, as a JSON list of
// {"file", "path", "message"}; an empty list when the level is sound. The content's templates are
// read once, on the first check.
EMSCRIPTEN_KEEPALIVE const char* roadhold_check_level(const char* text, int number) {
    static std::string out;
    static platform::ContentDatabase* db = [] {
        game::RegisterAllModules();
        auto* checking = new platform::ContentDatabase(roadhold::kContentFolder);
        checking->LoadProject();
        checking->ClearErrors();
        return checking;
    }();
    nlohmann::json list = nlohmann::json::array();
    for (const platform::ContentError& e : game::CheckLevelText(*db, text ? text : "", number))
        list.push_back({{"file", e.file}, {"path", e.jsonPath}, {"message", e.message}});
    out = list.dump();
    return out.c_str();
}

// The level's text as the level writer writes it, or "" when it is not JSON.
EMSCRIPTEN_KEEPALIVE const char* roadhold_level_text(const char* text) {
    static std::string out;
    try {
        out = game::FormatLevelText(text ? text : "");
    } catch (const nlohmann::json::exception&) {
        out.clear();
    }
    return out.c_str();
}

// Plays level `number` from its first wave with a fresh store, as its file in the content folder
// now stands: the game scene is built again from the files, so the editor writes the level there
// first. The game must be running, its scene up (roadhold_battle_state names a level).
EMSCRIPTEN_KEEPALIVE void roadhold_play_level(int number) {
    const auto& scenes = platform::ProjectSettings::Get().scenes;
    const auto game = std::find(scenes.begin(), scenes.end(), game::kLevelsScene);
    if (game == scenes.end()) return platform::Debug::LogError("the project lists no game scene to play a level in");
    platform::Prefs::Install(std::make_unique<platform::MemoryPrefsStore>());
    platform::Prefs::SetInt(game::progress_keys::kCurrentLevel, number);
    platform::Prefs::Save();
    platform::SceneManager::LoadScene(static_cast<int>(game - scenes.begin()), game::GameManager::kPlayAtOnceNote);
}

// How the level being played stands, as JSON: whether a battle runs or is over, won, its stars,
// the base's health left (of 1) and the game's clock in seconds.
EMSCRIPTEN_KEEPALIVE const char* roadhold_battle_state() {
    static std::string out;
    platform::Scene* scene = platform::Scene::active();
    auto* gm = scene ? scene->FindObjectOfType<game::GameManager>() : nullptr;
    nlohmann::json state = {
        {"running", gm && gm->mainGameIsRunning}, {"over", gm && gm->levelOver()}, {"time", platform::Time::time()}};
    if (gm) {
        int stars = 0;
        for (const auto& star : gm->activeStars) stars += star && star->activeSelf() ? 1 : 0;
        state["won"] = gm->winPanel && gm->winPanel->activeSelf();
        state["stars"] = state["won"].get<bool>() ? stars : 0;
        state["baseHealth"] = gm->playerBase() ? gm->playerBase()->healthAmount : 0.0f;
        state["level"] = gm->currentLevel;
    }
    out = state.dump();
    return out.c_str();
}

// Plays level `number`, as its file in the content folder stands, with the game's autoplay player
// of `skill` ("good", "weak") from a fresh store in memory, headless; its result line is printed.
// The level editor runs it in a worker of its own, never beside a running game.
EMSCRIPTEN_KEEPALIVE int roadhold_autoplay(int number, const char* skill) {
    static platform::ContentDatabase* db = [] {
        game::RegisterAllModules();
        auto* content = new platform::ContentDatabase(roadhold::kContentFolder);
        platform::ContentDatabase::SetActive(content);
        platform::AssetLibrary::SetActive(&content->assets());
        return content;
    }();
    if (!db->LoadProject()) return 1;
    roadhold::AutoplayOptions a;
    a.firstLevel = a.lastLevel = number;
    if (!roadhold::ParseSkill(skill ? skill : "", a.skill)) return 2;
    return roadhold::RunAutoplay(a, *db);
}
}
#endif
