#include "app/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <tuple>

#include "app/Autoplay.h"
#include "app/Options.h"
#include "app/Scenario.h"
#include "app/SessionRecorder.h"
#include "app/ViewCheck.h"
#include "app/WallClockGuard.h"
#include "app/WiringCheck.h"
#include "game/GameModule.h"
#include "game/flow/LevelWriter.h"
#include "game/flow/SavedProgress.h"
#include "platform/content/ContentPath.h"
#include "platform/math/Random.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Application.h"
#include "platform/services/CountingPrefsStore.h"
#include "platform/services/FilePrefsStore.h"
#include "platform/services/JsonLinesAnalytics.h"
#include "platform/services/MemoryPrefsStore.h"
#include "platform/services/Prefs.h"
#include "platform/services/RecordingAnalytics.h"
#include "platform/services/RecordingNotifications.h"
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
    ContentErrors errors = db.errors();
    for (ContentError& e : CheckWiring(o.contentDir)) errors.push_back(std::move(e));
    for (ContentError& e : CheckViews(o.contentDir)) errors.push_back(std::move(e));
    if (errors.empty()) {
        std::printf("content OK: %s (%d scenes)\n", o.contentDir.c_str(), db.sceneCount());
        return 0;
    }
    for (const ContentError& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());
    std::fprintf(stderr, "%zu content error(s) in %s\n", errors.size(), o.contentDir.c_str());
    return 1;
}

// Rewrites each level file in the level writer's layout; a file that cannot be read or is not
// JSON is named with its problem and left as it is.
int FormatLevels(const Options& o) {
    int failed = 0;
    for (const std::string& file : o.formatLevels) {
        std::string problem;
        nlohmann::json parsed;
        auto text = ReadTextFile(file, &problem);
        if (text && !ParseJson(*text, parsed, problem)) text.reset();
        if (!text) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), problem.c_str());
            ++failed;
            continue;
        }
        std::string formatted = game::FormatLevelText(*text);
        if (formatted == *text) continue;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << formatted;
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write the file\n", file.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}

// Whether a recording could be written at `path`, checked before the session it would record:
// the file is opened for appending (created and removed again if it was not there), so an
// existing file is not touched. The reason, empty when it can.
std::string RecordPathProblem(const std::string& path) {
    const bool existed = ::access(path.c_str(), F_OK) == 0;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return "--record cannot write " + path + ": " + std::strerror(errno);
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return {};
}

// The saved progress in `dir`; false (after saying why) when it cannot be used.
bool InstallFileStore(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot use the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    Application::SetPersistentDataPath(dir);
    Prefs::Install(std::make_unique<CountingPrefsStore>(std::make_unique<FilePrefsStore>(dir, game::IsProgressKey)));
    if (!Prefs::loadProblem().empty()) std::fprintf(stderr, "%s\n", Prefs::loadProblem().c_str());
    return !Prefs::storeInUse();
}

// The saved progress: in the data folder, or in memory for throwaway runs.
bool InstallStore(const Options& o) {
    // Analytics events pass through a recorder so scenario scripts can read what was sent.
    if (o.memoryStore) {
        Prefs::Install(std::make_unique<CountingPrefsStore>(std::make_unique<MemoryPrefsStore>()));
        Analytics::Install(std::make_unique<RecordingAnalytics>());
        return true;
    }
    std::string dir = o.dataDir.empty()
                          ? Application::DefaultPersistentDataPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                          : o.dataDir;
    if (!InstallFileStore(dir)) return false;
    Analytics::Install(std::make_unique<RecordingAnalytics>(std::make_unique<JsonLinesAnalytics>(dir)));
    return true;
}

// The script's store keys are the store the run starts from: written and saved, and the saves
// counted from after them.
void StartStore(const nlohmann::json& prefs) {
    if (prefs.empty()) return;
    for (auto it = prefs.begin(); it != prefs.end(); ++it) Prefs::SetInt(it.key(), it->get<int>());
    Prefs::Save();
    if (auto* counted = dynamic_cast<CountingPrefsStore*>(&Prefs::store())) counted->RestartCount();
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
    StartStore(script->prefs);
    if (script->platform == "android") RecordingNotifications::InstallOnAndroid();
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
    // A recorded session is as long as its frames; its final checks come after the last one.
    long recorded = script ? static_cast<long>(script->frameTimes.size()) : 0;
    if (maxFrames < 0 && recorded > 0) maxFrames = recorded;
    long frame = 0;
    double simulated = 0;
    const WallClockGuard guard(o.maxSeconds);
    for (; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (guard.Expired(frame)) {
            SceneManager::Uninstall();
            return WallClockGuard::kExitCode;
        }
        double thisFrame = script ? script->FrameTime(static_cast<int>(frame), frameTime) : frameTime;
        if (script) {
            script->ReleaseKeys();
            script->RunDue(static_cast<int>(frame), thisFrame);
        }
        Engine::Frame(static_cast<float>(thisFrame));
        simulated += thisFrame;
        if (SceneManager::loadFailed() || Application::quitRequested()) {
            ++frame;
            break;
        }
        if (script && maxFrames < 0 && script->finished()) {
            ++frame;
            break;
        }
    }
    if (script && recorded > 0 && frame == recorded) {
        script->ReleaseKeys();
        script->RunDue(static_cast<int>(frame), frameTime);
    }
    Prefs::Save();
    bool failed = SceneManager::loadFailed();
    std::string sceneName = db.ScenePath(SceneManager::activeSceneIndex());
    SceneManager::Uninstall();
    if (failed) return 1;
    std::printf("headless: %ld frames, %.2f s simulated, scene %s\n", frame, simulated, sceneName.c_str());
    if (!script) return 0;
    std::printf("scenario: %d passed, %d failed\n", script->passed(), script->failed());
    return script->failed() > 0 ? 1 : 0;
}

#ifdef ROADHOLD_HAS_DESKTOP
int RunDesktopGame(const Options& o, ContentDatabase& db) {
    platform::DesktopOptions d;
    d.screenshot = o.screenshot;
    d.sizes = o.sizes;
    if (!o.sizes.empty()) std::tie(d.width, d.height) = o.sizes.front();
    if (o.window) std::tie(d.width, d.height) = *o.window;
    // A picture run ends at its picture.
    if (o.screenshot.empty() && o.capture.empty()) d.seconds = o.seconds.value_or(0.0);
    d.frameReportFrom = o.frameReportFrom.value_or(-1.0);
    d.profilePasses = o.profilePasses;
    d.capture = o.capture;
    d.after = o.after.value_or(0.0);
    d.script = o.script;
    d.development = o.development;
    d.renderScale = o.renderScale;
    d.lowQuality = o.lowQuality;
    std::unique_ptr<Scenario> script;
    if (!LoadScript(o, script)) return 2;
    unsigned seed = o.seed.value_or(script && script->seed ? *script->seed : 1u);
    if (script || o.seed || !o.record.empty()) Random::InitState(seed);
    if (script) {
        d.startScene = script->startScene.value_or(0);
        // Steps are timed in game seconds: a scripted window steps a fixed time per frame, as
        // the headless runner does, so a step falls on the same frame in both (and a recording
        // of it replays exactly).
        d.frameTime = o.frameTime.value_or(script->frameTime.value_or(1.0 / 60.0));
        // A picture run keeps going to its time; otherwise the script's end ends the run.
        if (o.screenshot.empty() && o.capture.empty()) d.finished = [&script] { return script->finished(); };
    }
    std::unique_ptr<SessionRecorder> recorder;
    if (!o.record.empty()) recorder = std::make_unique<SessionRecorder>(o.record, seed, d.startScene);
    if (script || recorder) {
        d.beforeFrame = [&script, &recorder](int frame, double frameTime) {
            // The recorder sees the frame first, so what the script feeds lands in this frame.
            if (recorder) recorder->BeforeFrame(frame, frameTime);
            if (!script) return;
            script->ReleaseKeys();
            script->RunDue(frame, frameTime);
        };
    }
    std::string recordError;
    if (recorder)
        d.afterLastFrame = [&] {
            if (recorder->Finish(recordError)) std::printf("recorded: %s\n", o.record.c_str());
        };
    int code = RunDesktop(d, db);
    if (!recordError.empty()) {
        std::fprintf(stderr, "roadhold: %s\n", recordError.c_str());
        if (code == 0) code = 1;
    }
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
    if (!o.record.empty())
        if (std::string problem = RecordPathProblem(o.record); !problem.empty()) {
            std::fprintf(stderr, "roadhold: %s\n", problem.c_str());
            return 2;
        }
    if (o.contentDir.empty()) o.contentDir = DefaultContentDir();
    game::RegisterAllModules();
    if (o.checkContent) return CheckContent(o);
    if (!o.formatLevels.empty()) return FormatLevels(o);
    Application::SetDevelopmentBuild(o.development);
    Debug::SetEcho(true);
    ContentDatabase db(o.contentDir);
    ContentDatabase::SetActive(&db);
    AssetLibrary::SetActive(&db.assets());
    if (!db.LoadProject()) {
        for (const ContentError& e : db.errors()) std::fprintf(stderr, "%s\n", e.ToString().c_str());
        return 1;
    }
    if (o.autoplay) {
        // Autoplay keeps its progress in memory unless given a data folder: a run never touches
        // the player's save.
        AutoplayOptions a;
        a.firstLevel = o.firstLevel;
        a.lastLevel = o.lastLevel;
        ParseSkill(o.skill, a.skill);
        a.seed = o.seed.value_or(1u);
        a.seeds = o.seeds;
        a.levelTimeLimit = o.levelTimeLimit;
        a.frameTime = o.frameTime.value_or(1.0 / 60.0);
        a.maxSeconds = o.maxSeconds;
        if (!o.dataDir.empty()) a.installStore = [dir = o.dataDir] { return InstallFileStore(dir); };
        return RunAutoplay(a, db);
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
