#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace platform {

class CoroutineScheduler;
class InvokeScheduler;

// A per-scene service (physics world, event system, audio) that the frame calls at its steps.
// Each hook has a default that does nothing; a system overrides the ones it needs.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Frame step 1, after input is polled: pointer events for the UI.
    virtual void OnInput() {}
    // Frame step 3, inside each physics step after FixedUpdate: simulate and report.
    virtual void OnPhysicsStep(float dt) { (void)dt; }
    // After LateUpdate: animation, particles, audio bookkeeping.
    virtual void OnFrameEnd(float dt) { (void)dt; }
    // Lower runs first.
    virtual int priority() const { return 0; }
};

// A small number per scene-system type, so a scene finds its systems without hashing.
size_t NextSystemSlot();
template <class S>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}

// All objects of one loaded scene, their lifecycle and the per-frame component lists.
class Scene {
public:
    explicit Scene(std::string name = "Scene", bool templateStore = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex = -1;
    // A template store holds prefabs: its objects never wake, update or get found.
    bool isTemplateStore() const { return templateStore_; }

    // The scene the frame runs; one of the engine's explicit singletons.
    static Scene* active();
    static void SetActive(Scene* s);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& roots() const {
        if (rootHoles_ > 0) CompactRoots();
        return roots_;
    }
    // "/Root/Child" from the scene root.
    GameObject* Find(std::string_view absolutePath) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    Component* FindObjectOfType(const TypeInfo& type, bool includeInactive = false) const;
    std::vector<Component*> FindObjectsOfType(const TypeInfo& type, bool includeInactive = false) const;

    // Deep-copies a template's subtree into this scene, remapping references inside it.
    GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Takes effect at the end of the frame; the target leaves queries at once.
    void Destroy(GameObject* go);
    void Destroy(Component* c);
    // Destroys everything now (scene unload): OnDisable and OnDestroy, sequences and steps dropped.
    void Clear();

    // Lifecycle control for loaders: objects made while suspended wake on Awaken().
    void SuspendLifecycle() { ++suspended_; }
    // A development build logs, once per object and field, a required reference still unset when
    // its component starts; the rules' own null guards keep quiet about it.
    void ReportUnsetRequired(bool on) { reportUnsetRequired_ = on; }
    void ResumeLifecycle();
    bool lifecycleSuspended() const { return suspended_ > 0; }

    // Frame steps, called by the engine's frame.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunScheduled();   // due scheduled steps, then due timed sequences
    void RunEndOfFrame();  // end-of-frame waits, then deferred destruction
    void DispatchInput();
    void StepPhysics(float dt);
    void FrameEnd(float dt);

    CoroutineScheduler& coroutines() { return *coroutines_; }
    InvokeScheduler& invokes() { return *invokes_; }

    template <class S>
    S& GetSystem();
    template <class S>
    S* FindSystem() const;

    size_t objectCount() const { return objects_.size(); }

private:
    void LogUnsetRequired(Component& c);
    bool reportUnsetRequired_ = false;
    std::vector<std::string> reportedUnset_;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct Scratch {
        std::vector<Component*> woken;
        std::vector<GameObject*> deactivated;
        std::vector<Ref<Component>> refs;
    };
    Scratch& AcquireScratch();
    void ReleaseScratch();

    // The components one per-frame step calls: only those active and enabled, in execution
    // order. Enabling and disabling costs O(1); the list is put in order again before it runs.
    struct UpdateList {
        explicit UpdateList(int w) : which(w) {}
        int which = 0;                     // index into Component::runSlot_
        std::vector<Component*> items;     // in order; null where one has left since
        std::vector<Component*> incoming;  // enabled since the last run, in no order
        std::vector<Component*> late;      // enabled during the run behind the cursor, in order
        std::vector<Component*> merged;    // scratch for putting the list in order
        size_t holes = 0, lateNext = 0;
        size_t listed = 0;  // components of the scene with this hook
        bool running = false;
        int cursorOrder = 0;
        uint64_t cursorSequence = 0;
    };
    void Enlist(UpdateList& list, Component* c);
    void Delist(UpdateList& list, Component* c);
    void Arrange(UpdateList& list);
    template <class F>
    void RunList(UpdateList& list, F&& call);
    void EnlistAll(Component* c);
    void CountListed(Component* c, int delta);
    void DelistAll(Component* c);
    void CompactRoots() const;
    static bool HasScheduled(const GameObject& go);

    void Register(Component* c);
    void QueueStart(Component* c);
    void OnActiveChanged(GameObject& root);
    void ActivateComponents(std::vector<Component*>& list);
    void Deactivate(GameObject& go);
    GameObject* CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs);
    void DestroyNow(GameObject* go);
    void ReleaseObject(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Unlist(Component* c);
    void ClearLists();
    void MergePending();
    void AttachRoot(Transform* t);
    void DetachRoot(Transform* t);
    SceneSystem* AddSystem(size_t slot, std::unique_ptr<SceneSystem> s);
    void MergeNewSystems();
    template <class F>
    void ForEachObject(bool includeInactive, F&& f) const;

    std::string name_;
    bool templateStore_ = false;
    int suspended_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<Transform*> roots_;  // null where a root has left, until the next read
    mutable size_t rootHoles_ = 0;
    std::vector<Component*> pending_;       // registered this frame, listed at the next step
    std::vector<Component*> awaitingWake_;  // added while the lifecycle was suspended
    std::vector<Component*> startQueue_;    // enabled, waiting for Start
    std::vector<Component*> startBatch_;
    UpdateList fixedList_{0}, updateList_{1}, lateList_{2};
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::unique_ptr<CoroutineScheduler> coroutines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::vector<std::unique_ptr<Scratch>> scratch_;
    size_t scratchDepth_ = 0;
    std::vector<SceneSystem*> systemSlots_;  // by SystemSlot<S>(), null where absent
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::vector<std::unique_ptr<SceneSystem>> newSystems_;  // made since the last hook ran
    uint64_t nextSequence_ = 1;
};

template <class F>
void Scene::ForEachObject(bool includeInactive, F&& f) const {
    for (Transform* root : roots()) {
        bool stop = false;
        auto visit = [&](auto&& self, GameObject& go) -> void {
            if (stop || go.destroyed() || (!includeInactive && !go.activeInHierarchy())) return;
            if (f(go)) {
                stop = true;
                return;
            }
            for (Transform* child : go.transform()->children()) self(self, *child->gameObject());
        };
        visit(visit, *root->gameObject());
        if (stop) return;
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject& go) { return (found = go.GetComponent<T>()) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject(includeInactive, [&](GameObject& go) {
        for (T* t : go.GetComponents<T>()) out.push_back(t);
        return false;
    });
    return out;
}

template <class S>
S& Scene::GetSystem() {
    if (S* s = FindSystem<S>()) return *s;
    return *static_cast<S*>(AddSystem(SystemSlot<S>(), std::make_unique<S>(*this)));
}

template <class S>
S* Scene::FindSystem() const {
    size_t slot = SystemSlot<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
}

template <class T>
T* Component::FindObjectOfType() const {
    return scene()->FindObjectOfType<T>();
}

// Shorthands for game code: they act on the active scene.
GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
void Destroy(GameObject* go);
void Destroy(Component* c);

}  // namespace platform
