#include "app/CommandLine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Options.h"
#include "app/Scenario.h"
#include "game/GameModule.h"
#include "platform/content/ContentDatabase.h"
#include "platform/math/Random.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/FilePrefsStore.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"
#include "platform/services/SceneManager.h"

#ifdef ROADHOLD_HAS_DESKTOP
#include "platform/backend/desktop/DesktopGame.h"
#endif

namespace roadhold {

using namespace platform;

namespace {

std::string DefaultContentDir() {
    if (const char* env = std::getenv("ROADHOLD_CONTENT")) return env;
    if (std::filesystem::is_directory("content")) return "content";
    return ROADHOLD_CONTENT_DIR;
}

int CheckContent(const Options& o) {
    ContentDatabase db(o.contentDir);
    db.CheckAll();
    if (db.errors().empty()) {
        std::printf("content OK: %s (%d scenes)\n", o.contentDir.c_str(), db.sceneCount());
        return 0;
    }
    for (const ContentError& e : db.errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "%zu content error(s) in %s\n", db.errors().size(), o.contentDir.c_str());
    return 1;
}

// The saved progress: in the data folder, or in memory for throwaway runs.
bool InstallStore(const Options& o) {
    if (o.memoryStore) {
        Prefs::Install(std::make_unique<MemoryPrefsStore>());
        return true;
    }
    std::string dir = o.dataDir.empty()
                          ? Application::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                          : o.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot use the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    Application::SetPersistentDataPath(dir);
    Prefs::Install(std::make_unique<FilePrefsStore>(dir));
    if (!Prefs::loadProblem().empty()) std::fprintf(stderr, "%s\n", Prefs::loadProblem().c_str());
    if (Prefs::storeInUse()) return false;
    Analytics::Install(std::make_unique<JsonLinesAnalytics>(dir));
    return true;
}

// Loads the run's scenario script, if any, and writes its store keys before the first scene;
// false (after saying why) if the script is malformed.
bool LoadScript(const Options& o, std::unique_ptr<Scenario>& script) {
    if (o.script.empty()) return true;
    std::string error;
    script = Scenario::Load(o.script, error);
    if (!script) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    for (auto it = script->prefs.begin(); it != script->prefs.end(); ++it) Prefs::SetInt(it.key(), it->get<int>());
    return true;
}

int RunHeadless(const Options& o, ContentDatabase& db) {
    std::unique_ptr<Scenario> script;
    if (!LoadScript(o, script)) return 2;
    double frameTime = o.frameTime.value_or(script && script->frameTime ? *script->frameTime : 1.0 / 60.0);
    Random::InitState(o.seed.value_or(script && script->seed ? *script->seed : 1u));
    int startScene = script && script->startScene ? *script->startScene : 0;
    SceneManager::Install(db);
    if (!SceneManager::LoadNow(startScene)) {
        std::fprintf(stderr, "cannot start scene %d of %s\n", startScene, db.contentDir().c_str());
        SceneManager::Uninstall();
        return 1;
    }
    // Frame numbers are ints for the scripts; a run never counts past them.
    long maxFrames =
        o.frames
            ? *o.frames
            : (o.seconds ? static_cast<long>(std::min<double>(std::llround(*o.seconds / frameTime), INT_MAX)) : -1);
    if (maxFrames < 0 && !script) maxFrames = static_cast<long>(std::llround(10.0 / frameTime));
    long frame = 0;
    for (; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (script) {
            script->ReleaseKeys();
            script->RunDue(static_cast<int>(frame), frameTime);
        }
        Engine::Frame(static_cast<float>(frameTime));
        if (SceneManager::loadFailed() || Application::quitRequested()) {
            ++frame;
            break;
        }
        if (script && maxFrames < 0 && script->finished()) {
            ++frame;
            break;
        }
    }
    Prefs::Save();
    bool failed = SceneManager::loadFailed();
    std::string sceneName = db.ScenePath(SceneManager::activeSceneIndex());
    SceneManager::Uninstall();
    if (failed) return 1;
    std::printf("headless: %ld frames, %.2f s simulated, scene %s\n", frame, frame * frameTime, sceneName.c_str());
    if (!script) return 0;
    std::printf("scenario: %d passed, %d failed\n", script->passed(), script->failed());
    return script->failed() > 0 ? 1 : 0;
}

#ifdef ROADHOLD_HAS_DESKTOP
int RunDesktopGame(const Options& o, ContentDatabase& db) {
    platform::DesktopOptions d;
    d.screenshot = o.screenshot;
    d.after = o.after.value_or(0.0);
    d.script = o.script;
    d.development = o.development;
    std::unique_ptr<Scenario> script;
    if (!LoadScript(o, script)) return 2;
    if (script) {
        d.startScene = script->startScene.value_or(0);
        Random::InitState(o.seed.value_or(script->seed.value_or(1u)));
        d.beforeFrame = [&script](int frame, double frameTime) {
            script->ReleaseKeys();
            script->RunDue(frame, frameTime);
        };
        // A screenshot run keeps going to its time; otherwise the script's end ends the run.
        if (o.screenshot.empty()) d.finished = [&script] { return script->finished(); };
    }
    if (!script && o.seed) Random::InitState(*o.seed);
    int code = RunDesktop(d, db);
    if (!script) return code;
    std::printf("scenario: %d passed, %d failed\n", script->passed(), script->failed());
    return code != 0 ? code : (script->failed() > 0 ? 1 : 0);
}
#endif

}  // namespace

int RunCommandLine(int argc, char** argv) {
    std::string error;
    auto parsed = ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "roadhold: %s\n", error.c_str());
        return 2;
    }
    Options o = *parsed;
    if (o.help) {
        std::fputs(HelpText(), stdout);
        return 0;
    }
    if (o.contentDir.empty()) o.contentDir = DefaultContentDir();
    game::RegisterAllModules();
    if (o.checkContent) return CheckContent(o);
    Application::SetDevelopmentBuild(o.development);
    Debug::SetEcho(true);
    ContentDatabase db(o.contentDir);
    ContentDatabase::SetActive(&db);
    AssetLibrary::SetActive(&db.assets());
    if (!db.LoadProject()) {
        for (const ContentError& e : db.errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    if (!InstallStore(o)) return 1;
#ifdef ROADHOLD_HAS_DESKTOP
    if (!o.headless) return RunDesktopGame(o, db);
#else
    if (!o.headless) {
        std::printf("roadhold: this build has no desktop front-end yet; running the headless game on %s\n",
                    o.contentDir.c_str());
    }
#endif
    return RunHeadless(o, db);
}

}  // namespace roadhold
