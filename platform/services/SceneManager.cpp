/*
 * Switches scenes at the end of a frame, working on one Loader state shared by all calls.
 * LoadScene only records an index; the hook CarryOutLoads then runs LoadNow for it or, when no
 * request waits, moves a background load one slice further. Both ways end in Activate followed by
 * the builder's Finish. Install has to come first: without a database LoadNow fails and
 * LoadSceneAsync returns an operation that nothing advances.
 */
#include "platform/services/SceneManager.h"

#include <utility>

#include "platform/runtime/Debug.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Application.h"

namespace platform {
namespace {

// How many top-level objects a background load builds per frame.
constexpr int kObjectsPerFrame = 4;

struct Loader {
    ContentDatabase* db = nullptr;
    std::unique_ptr<Scene> current;
    int currentIndex = -1;
    int requested = -1;
    bool failed = false;
    // Background load in progress.
    std::unique_ptr<Scene> next;
    std::unique_ptr<SceneBuilder> builder;
    std::shared_ptr<AsyncOperation> op;
    int nextIndex = -1;
    std::string note;  // for the scene of the requested load
};

Loader& L() {
    static Loader l;
    return l;
}

void ReportErrors() {
    for (const ContentError& e : L().db->errors()) Debug::LogError(e.ToString());
}

void Activate(std::unique_ptr<Scene> scene, int index) {
    Loader& l = L();
    if (l.current) l.current->Clear();
    l.current = std::move(scene);
    l.current->buildIndex = index;
    l.currentIndex = index;
    Scene::SetActive(l.current.get());
}

void AdvanceBackgroundLoad() {
    Loader& l = L();
    if (!l.builder) return;
    bool built = l.builder->Step(kObjectsPerFrame);
    // Building fills only the first 0.9: a builder at 0.5 shows as 0.45. The rest is added once
    // the scene has been activated.
    l.op->progress = 0.9f * l.builder->progress();
    // A fully built scene waits here, frame after frame, until the holder of the operation allows
    // activation.
    if (!built || !l.op->allowSceneActivation) return;
    // The new scene becomes the active one before it wakes, so its Awake steps find it.
    std::unique_ptr<Scene> scene = std::move(l.next);
    Activate(std::move(scene), l.nextIndex);
    // A failed Finish still completes the operation: the new scene stays active and isDone becomes
    // true, so the failure shows only in the log and in loadFailed.
    if (!l.builder->Finish()) {
        ReportErrors();
        l.failed = true;
    }
    l.builder.reset();
    l.op->progress = 1.0f;
    l.op->isDone = true;
    l.op.reset();
}

void CarryOutLoads() {
    Loader& l = L();
    if (l.requested >= 0) {
        int index = l.requested;
        // Cleared before the load, so that a LoadScene called while the new scene wakes is kept
        // for the next frame's end instead of being wiped.
        l.requested = -1;
        if (!SceneManager::LoadNow(index)) l.failed = true;
        return;
    }
    AdvanceBackgroundLoad();
}

}  // namespace

void SceneManager::Install(ContentDatabase& db) {
    L().db = &db;
    Engine::SetEndOfFrameHook(CarryOutLoads);
}

void SceneManager::Uninstall() {
    Loader& l = L();
    // The builder goes before the scene it was started on.
    l.builder.reset();
    l.next.reset();
    l.op.reset();
    if (l.current) l.current->Clear();
    Scene::SetActive(nullptr);
    l.current.reset();
    l.currentIndex = -1;
    l.requested = -1;
    l.note.clear();
    l.failed = false;
    Engine::SetEndOfFrameHook(nullptr);
}

void SceneManager::LoadScene(int buildIndex) { LoadScene(buildIndex, {}); }

void SceneManager::LoadScene(int buildIndex, std::string note) {
    // The last call before the frame ends wins, index and note together: LoadScene(1, "restart")
    // followed by LoadScene(0) loads scene 0 with an empty note.
    L().requested = buildIndex;
    L().note = std::move(note);
}

std::string SceneManager::TakeNote() { return std::exchange(L().note, {}); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Loader& l = L();
    auto op = std::make_shared<AsyncOperation>();
    if (!l.db || l.builder) return op;
    std::string path = l.db->ScenePath(buildIndex);
    if (path.empty()) {
        Debug::LogError("no scene with index " + std::to_string(buildIndex));
        return op;
    }
    l.next = std::make_unique<Scene>(path);
    l.next->ReportUnsetRequired(Application::isDevelopmentBuild());
    l.builder = l.db->StartScene(path, *l.next);
    l.nextIndex = buildIndex;
    l.op = op;
    return op;
}

Scene* SceneManager::GetActiveScene() { return Scene::active(); }
int SceneManager::activeSceneIndex() { return L().currentIndex; }
bool SceneManager::loadFailed() { return L().failed; }

// A missing database or an unknown index returns false with the old scene untouched; a failing
// Finish returns false when the new scene has already replaced it.
bool SceneManager::LoadNow(int buildIndex) {
    Loader& l = L();
    if (!l.db) return false;
    std::string path = l.db->ScenePath(buildIndex);
    if (path.empty()) {
        Debug::LogError("no scene with index " + std::to_string(buildIndex));
        return false;
    }
    l.db->ClearErrors();
    auto scene = std::make_unique<Scene>(path);
    scene->ReportUnsetRequired(Application::isDevelopmentBuild());
    auto builder = l.db->StartScene(path, *scene);
    // The budget of 1 << 30 objects lets a single Step build the whole scene, where the background
    // load takes 4 per frame.
    builder->Step(1 << 30);
    Activate(std::move(scene), buildIndex);
    if (!builder->Finish()) {
        ReportErrors();
        return false;
    }
    return true;
}

}  // namespace platform
