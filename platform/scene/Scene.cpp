/*
 * Owns a scene's game objects and takes their components from registration to destruction. A new
 * component waits in the pending list, is woken in execution order, gets its Start, and is then
 * called from the fixed, update and late lists while it stays enabled. Components remember their
 * slots in these lists, so leaving one mostly means blanking an entry, and a later pass closes the
 * holes. Destroy just marks and queues; the memory goes in RunEndOfFrame or Clear, which keeps raw
 * pointers good during the frame. Instantiate builds a copy with the lifecycle suspended, so its
 * hooks run after its fields are filled.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/CoroutineScheduler.h"

namespace platform {
namespace {

Scene* gActiveScene = nullptr;

}  // namespace

// Lower order first, then earlier registration: order -10 with sequence 7 runs before order 0 with
// sequence 3. A component without type info counts as order 0. The sorts, merges and binary
// searches on the run lists all rely on this one ordering.
bool RunsBefore(const Component* a, const Component* b) {
    int oa = a->typeInfo() ? a->typeInfo()->order : 0, ob = b->typeInfo() ? b->typeInfo()->order : 0;
    return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
}

Scene::Scene(std::string name, bool templateStore)
    : name_(std::move(name)),
      templateStore_(templateStore),
      coroutines_(std::make_unique<CoroutineScheduler>()),
      invokes_(std::make_unique<InvokeScheduler>()) {}

// Clear runs OnDisable and OnDestroy hooks, which may still use the scene's systems, so the
// systems are released after it.
Scene::~Scene() {
    Clear();
    newSystems_.clear();
    systems_.clear();
    if (gActiveScene == this) gActiveScene = nullptr;
}

Scene* Scene::active() { return gActiveScene; }
void Scene::SetActive(Scene* s) { gActiveScene = s; }

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(nullptr, std::move(name)));
    GameObject* raw = go.get();
    raw->scene_ = this;
    // Taken before the push, so it equals the object's place in objects_; ReleaseObject depends on
    // that.
    raw->storeIndex_ = objects_.size();
    objects_.push_back(std::move(go));
    Register(raw->transform_);
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
    } else {
        AttachRoot(raw->transform_);
    }
    // Objects of a template store stay inactive, which keeps their components from waking.
    raw->activeInHierarchy_ = !templateStore_ && (!parent || parent->gameObject()->activeInHierarchy());
    return raw;
}

// The first segment picks a root by name and Transform::Find resolves the rest: "/A/B" looks for
// root A, then "B" under it. If the first root named A has no B, other roots with that name are
// still tried.
GameObject* Scene::Find(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Transform* r : roots()) {
        if (r->gameObject()->destroyed() || r->gameObject()->name() != rootName) continue;
        if (slash == std::string_view::npos) return r->gameObject();
        if (Transform* t = r->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

Component* Scene::FindObjectOfType(const TypeInfo& type, bool includeInactive) const {
    Component* found = nullptr;
    ForEachObject(includeInactive, [&](GameObject& go) { return (found = go.GetComponent(type)) != nullptr; });
    return found;
}

std::vector<Component*> Scene::FindObjectsOfType(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    ForEachObject(includeInactive, [&](GameObject& go) {
        // A destroyed component stays in its object's list until the end of the frame, so it has
        // to be filtered out here.
        for (const auto& c : go.components())
            if (!c->destroyed_ && type.isInstance(c.get())) out.push_back(c.get());
        return false;
    });
    return out;
}

// ---- lifecycle ---------------------------------------------------------------------------

void Scene::Register(Component* c) {
    // The sequence fixes the component's place among those of equal order. The pending slot lets
    // Unlist blank the entry without a search. Outside a suspension, Awake and OnEnable run inside
    // this call if the object is active.
    c->sequence_ = nextSequence_++;
    if (templateStore_) return;
    c->pendingSlot_ = static_cast<int>(pending_.size());
    pending_.push_back(c);
    if (suspended_ > 0) {
        awaitingWake_.push_back(c);
        return;
    }
    if (c->gameObject()->activeInHierarchy()) {
        std::vector<Component*> one{c};
        ActivateComponents(one);
    }
}

// Suspensions nest, and the call that brings the depth from 1 to 0 does the waking; a call at
// depth 0 does nothing. The list is swapped out first, so hooks that suspend and register again
// fill a fresh one.
void Scene::ResumeLifecycle() {
    if (suspended_ == 0 || --suspended_ > 0) return;
    std::vector<Component*> wake;
    wake.swap(awaitingWake_);
    ActivateComponents(wake);
}

// Awake (once) and OnEnable for components whose object is now active, in execution order.
void Scene::ActivateComponents(std::vector<Component*>& list) {
    // (order, sequence) is unique per component, so a plain sort is already stable.
    std::sort(list.begin(), list.end(), RunsBefore);
    Scratch& scratch = AcquireScratch();
    // Weak handles, because a hook may end the life of a component further down the list. A
    // component may also be listed twice, by Register and by OnActiveChanged; awoken_ and
    // enabledNotified_ make the second visit do nothing.
    std::vector<Ref<Component>>& refs = scratch.refs;
    refs.assign(list.begin(), list.end());
    for (const Ref<Component>& ref : refs) {
        Component* c = ref.get();
        if (!c || c->destroyed_ || !c->gameObject()->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        // Tested again, since Awake may have destroyed the component or deactivated its object.
        if (!ref || c->destroyed_ || !c->gameObject()->activeInHierarchy()) continue;
        if (c->enabled_ && !c->enabledNotified_) {
            // The flag and the lists are set before OnEnable, so if the hook deactivates its own
            // object, Deactivate finds a fully enabled component to undo.
            c->enabledNotified_ = true;
            EnlistAll(c);
            QueueStart(c);
            c->OnEnable();
        }
    }
    ReleaseScratch();
}

// Activation runs often (pooled bullets) and may nest (an OnEnable that activates another
// object), so each nesting level keeps its own working lists and their capacity.
Scene::Scratch& Scene::AcquireScratch() {
    // The levels are held by pointer, so the references outer levels hold stay valid when this
    // vector grows. Every acquire needs its ReleaseScratch, or the depth drifts.
    if (scratchDepth_ == scratch_.size()) scratch_.push_back(std::make_unique<Scratch>());
    Scratch& s = *scratch_[scratchDepth_++];
    s.woken.clear();
    s.deactivated.clear();
    s.refs.clear();
    return s;
}

void Scene::ReleaseScratch() { --scratchDepth_; }

// Works in two stages: it first updates activeInHierarchy_ over the whole tree and collects what
// changed, then calls the hooks. Hooks may reshape the tree, so none runs during the walk, and
// each sees final flags. Deactivations are reported before anything wakes.
void Scene::OnActiveChanged(GameObject& root) {
    if (templateStore_) return;
    Scratch& scratch = AcquireScratch();
    std::vector<Component*>& woken = scratch.woken;
    std::vector<GameObject*>& deactivated = scratch.deactivated;
    auto visit = [&](auto&& self, GameObject& go, bool parentActive) -> void {
        // An object is active when its own flag is set and its parent is active, so an inactive
        // parent turns off the whole branch whatever the children's flags say.
        bool now = parentActive && go.activeSelf_ && !go.destroyed_;
        if (now != go.activeInHierarchy_) {
            go.activeInHierarchy_ = now;
            if (now) {
                // Disabled components are collected too: they get Awake now, while OnEnable waits
                // until they are enabled.
                for (const auto& c : go.components_) woken.push_back(c.get());
            } else {
                deactivated.push_back(&go);
            }
        }
        for (Transform* child : go.transform_->children_) self(self, *child->gameObject(), now);
    };
    Transform* parent = root.transform_->parent_;
    visit(visit, root, !parent || parent->gameObject()->activeInHierarchy_);
    for (GameObject* go : deactivated) Deactivate(*go);
    if (suspended_ > 0)
        awaitingWake_.insert(awaitingWake_.end(), woken.begin(), woken.end());
    else
        ActivateComponents(woken);
    ReleaseScratch();
}

// Lets objects with nothing scheduled skip the search through the coroutine scheduler.
bool Scene::HasScheduled(const GameObject& go) {
    for (const auto& c : go.components())
        if (c->scheduled_ > 0) return true;
    return false;
}

// Stops the object's coroutines but leaves its delayed invokes pending. The loop goes by index and
// rereads the size, because OnDisable may add a component and move the storage.
void Scene::Deactivate(GameObject& go) {
    if (HasScheduled(go)) coroutines_->StopAllOf(go);
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            DelistAll(c);
            c->OnDisable();
        }
    }
}

// Components registered since the last step join the lists from now on; those not active and
// enabled join when they are.
void Scene::MergePending() {
    if (pending_.empty()) return;
    const TypeInfo* transformType = &TypeOf<Transform>();
    for (Component* c : pending_) {
        // Unlist blanks the entry of a component that was destroyed while pending.
        if (!c) continue;
        c->pendingSlot_ = -1;
        if (c->destroyed_ || c->typeInfo() == transformType || !c->typeInfo()) continue;
        c->listed_ = true;
        CountListed(c, 1);
        // EnlistAll ignores components that are not yet listed_, so one enabled before this merge
        // enters its run lists here.
        if (c->enabledNotified_) EnlistAll(c);
    }
    pending_.clear();
    // Room for every component that could ever be listed, so enabling and disabling them (a pool
    // of bullets) never allocates.
    for (UpdateList* l : {&fixedList_, &updateList_, &lateList_})
        if (l->items.capacity() < l->listed)
            for (std::vector<Component*>* v : {&l->items, &l->incoming, &l->late, &l->merged})
                v->reserve(2 * l->listed);
}

namespace {
// runSlot_ holds one number per list: 0 and up is a place in `items`, -1 is on no list, -2 is in
// `late`, and -3 and below is a place in `incoming`, so -3 means place 0 and -5 means place 2.
constexpr int kLateSlot = -2;
constexpr int kIncomingBase = -3;  // slots at and below it are places in `incoming`
int OrderOf(const Component* c) { return c->typeInfo() ? c->typeInfo()->order : 0; }
}  // namespace

// Unloading empties the lists before it destroys their components, so the count never goes below 0.
void Scene::CountListed(Component* c, int delta) {
    // Needs type info, which holds because MergePending sets listed_ only on components that have
    // it.
    const TypeInfo* t = c->typeInfo();
    auto count = [delta](UpdateList& l) {
        if (delta > 0)
            ++l.listed;
        else if (l.listed > 0)
            --l.listed;
    };
    if (t->hasFixedUpdate) count(fixedList_);
    if (t->hasUpdate) count(updateList_);
    if (t->hasLateUpdate) count(lateList_);
}

void Scene::EnlistAll(Component* c) {
    const TypeInfo* t = c->typeInfo();
    if (!c->listed_ || !t) return;
    if (t->hasFixedUpdate) Enlist(fixedList_, c);
    if (t->hasUpdate) Enlist(updateList_, c);
    if (t->hasLateUpdate) Enlist(lateList_, c);
}

void Scene::DelistAll(Component* c) {
    Delist(fixedList_, c);
    Delist(updateList_, c);
    Delist(lateList_, c);
}

// One enabled while its list runs is called in this run if its turn is still to come, as it was
// when the lists held every component.
void Scene::Enlist(UpdateList& l, Component* c) {
    int& slot = c->runSlot_[l.which];
    // Already on this list, so enlisting twice is harmless.
    if (slot != -1) return;
    if (l.running) {
        int order = OrderOf(c);
        // With the cursor at order 0, sequence 12, a component of order 0 and sequence 15 still
        // gets its turn through `late`, while sequence 9 has missed it and waits in `incoming` for
        // the next run.
        bool ahead = order != l.cursorOrder ? order > l.cursorOrder : c->sequence_ > l.cursorSequence;
        if (ahead) {
            auto at =
                std::upper_bound(l.late.begin() + static_cast<std::ptrdiff_t>(l.lateNext), l.late.end(), c, RunsBefore);
            l.late.insert(at, c);
            slot = kLateSlot;
            return;
        }
    }
    slot = kIncomingBase - static_cast<int>(l.incoming.size());
    l.incoming.push_back(c);
}

void Scene::Delist(UpdateList& l, Component* c) {
    int& slot = c->runSlot_[l.which];
    if (slot >= 0) {
        size_t i = static_cast<size_t>(slot);
        if (i < l.items.size() && l.items[i] == c) {
            // Blanked rather than erased, because RunList may be walking the list by index and the
            // other components' slots must stay true.
            l.items[i] = nullptr;
            ++l.holes;
        }
    } else if (slot == kLateSlot) {
        auto it = std::lower_bound(l.late.begin(), l.late.end(), c, RunsBefore);
        if (it != l.late.end() && *it == c) {
            // Entries before lateNext have had their turn. Removing one shifts the rest down, so
            // the index follows: with lateNext 2, erasing place 0 makes it 1, and nobody is
            // skipped.
            if (static_cast<size_t>(it - l.late.begin()) < l.lateNext) --l.lateNext;
            l.late.erase(it);
        }
    } else if (slot <= kIncomingBase) {
        size_t i = static_cast<size_t>(kIncomingBase - slot);
        if (i < l.incoming.size() && l.incoming[i] == c) l.incoming[i] = nullptr;
    }
    slot = -1;
}

// Puts the newly enabled in their places and closes the holes, in one pass over the list.
void Scene::Arrange(UpdateList& l) {
    std::erase(l.incoming, nullptr);
    std::sort(l.incoming.begin(), l.incoming.end(), RunsBefore);
    l.merged.clear();
    // `items` is already in order, so two sorted lists are merged. Items with sequences 1, a hole
    // and 5, plus an incoming 3, all of equal order, give 3 - 1 + 1 = 3 entries: 1, 3, 5 in slots
    // 0, 1, 2.
    l.merged.reserve(l.items.size() - l.holes + l.incoming.size());
    size_t j = 0;
    auto place = [&](Component* c) {
        c->runSlot_[l.which] = static_cast<int>(l.merged.size());
        l.merged.push_back(c);
    };
    for (Component* c : l.items) {
        if (!c) continue;
        while (j < l.incoming.size() && RunsBefore(l.incoming[j], c)) place(l.incoming[j++]);
        place(c);
    }
    while (j < l.incoming.size()) place(l.incoming[j++]);
    // Swapping keeps both buffers and their capacity for the next pass.
    l.items.swap(l.merged);
    l.incoming.clear();
    l.holes = 0;
}

// A component waits for Start from its first OnEnable; one disabled again before its turn is
// queued anew when it is enabled.
void Scene::QueueStart(Component* c) {
    if (c->started_ || c->queuedForStart_ || templateStore_ || c->typeInfo() == &TypeOf<Transform>()) return;
    c->queuedForStart_ = true;
    c->startSlot_ = static_cast<int>(startQueue_.size());
    startQueue_.push_back(c);
}

void Scene::RunStarts() {
    MergePending();
    if (startQueue_.empty()) return;
    // A component queued by a Start in this batch lands in startQueue_ and waits for the next
    // RunStarts.
    startBatch_.swap(startQueue_);
    std::erase(startBatch_, nullptr);
    // The slots pointed into startQueue_, which is now another vector. Until its turn comes,
    // Unlist finds a batched component by searching startBatch_.
    for (Component* c : startBatch_) c->startSlot_ = -1;
    std::sort(startBatch_.begin(), startBatch_.end(), RunsBefore);
    for (Component* c : startBatch_) {
        if (!c) continue;
        // Cleared before the checks below, so a component passed over because it is disabled can
        // be queued again by its next OnEnable.
        c->queuedForStart_ = false;
        // Destruction is deferred to the end of the frame, so the pointer is still good here.
        if (c->destroyed_ || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        c->Start();
        if (reportUnsetRequired_) LogUnsetRequired(*c);
    }
    startBatch_.clear();
}

// Builds the object's path from the component up to the root, giving a line such as "/Root/Child:
// Type.field is not set". Lines already reported are remembered, so many clones with the same path
// log one warning between them.
void Scene::LogUnsetRequired(Component& c) {
    if (!c.typeInfo()) return;
    for (const std::string& field : UnsetRequiredReferences(*c.typeInfo(), &c, false)) {
        std::string path;
        for (const Transform* t = c.transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
        std::string line = path + ": " + c.typeInfo()->name + "." + field + " is not set";
        if (std::find(reportedUnset_.begin(), reportedUnset_.end(), line) != reportedUnset_.end()) continue;
        reportedUnset_.push_back(line);
        Debug::LogWarning(line);
    }
}

// Walks the list and, beside it, those enabled during the walk whose turn is still to come.
template <class F>
void Scene::RunList(UpdateList& l, F&& call) {
    // Skipped when nothing was enabled or disabled since the last run, which is the cheap common
    // path.
    if (!l.incoming.empty() || l.holes > 0) Arrange(l);
    l.running = true;
    l.cursorOrder = std::numeric_limits<int>::min();
    l.cursorSequence = 0;
    l.lateNext = 0;
    size_t i = 0;
    for (;;) {
        while (i < l.items.size() && !l.items[i]) ++i;
        Component* a = i < l.items.size() ? l.items[i] : nullptr;
        Component* b = l.lateNext < l.late.size() ? l.late[l.lateNext] : nullptr;
        Component* c = nullptr;
        // Takes whichever of the next item and the next late arrival runs first, so late ones slot
        // into the normal order.
        if (b && (!a || RunsBefore(b, a))) {
            c = b;
            ++l.lateNext;
        } else if (a) {
            c = a;
            ++i;
        } else {
            break;
        }
        // Set before the call, because Enlist compares anything enabled by this hook with the
        // component now running.
        l.cursorOrder = OrderOf(c);
        l.cursorSequence = c->sequence_;
        // One that has not had its Start is passed over; it stays listed and is called once
        // RunStarts has reached it.
        if (c->started() && c->isActiveAndEnabled()) call(c);
    }
    l.running = false;
    // Late arrivals, called or not, move to `incoming`, and the next Arrange gives them a regular
    // place.
    for (Component* c : l.late) {
        c->runSlot_[l.which] = kIncomingBase - static_cast<int>(l.incoming.size());
        l.incoming.push_back(c);
    }
    l.late.clear();
    l.lateNext = 0;
}

void Scene::RunFixedUpdate() {
    // Merges again, as a Start that has just run may have created components.
    MergePending();
    RunList(fixedList_, [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunUpdate() {
    MergePending();
    RunList(updateList_, [](Component* c) { c->Update(); });
}

void Scene::RunLateUpdate() {
    MergePending();
    RunList(lateList_, [](Component* c) { c->LateUpdate(); });
}

void Scene::RunScheduled() {
    invokes_->RunDue();
    coroutines_->ResumeDue();
}

// A system made while the hooks run (a sound played from a trigger report) joins the list
// before the next hook, so the list never changes under a running loop.
void Scene::MergeNewSystems() {
    for (auto& s : newSystems_) {
        // The upper bound puts a new system after those of equal priority, so ties run in the
        // order they were added.
        auto at = std::upper_bound(systems_.begin(), systems_.end(), s.get(),
                                   [](const SceneSystem* a, const auto& b) { return a->priority() < b->priority(); });
        systems_.insert(at, std::move(s));
    }
    newSystems_.clear();
}

void Scene::DispatchInput() {
    MergeNewSystems();
    for (auto& s : systems_) s->OnInput();
}

void Scene::StepPhysics(float dt) {
    MergeNewSystems();
    for (auto& s : systems_) s->OnPhysicsStep(dt);
}

void Scene::FrameEnd(float dt) {
    MergeNewSystems();
    for (auto& s : systems_) s->OnFrameEnd(dt);
}

// The counter is shared by all scenes, so a slot number means the same index into systemSlots_ in
// each of them.
size_t NextSystemSlot() {
    static size_t next = 0;
    return next++;
}

SceneSystem* Scene::AddSystem(size_t slot, std::unique_ptr<SceneSystem> s) {
    SceneSystem* raw = s.get();
    // Gaps are filled with null: slot 4 in a table of two grows it to five, with 2 and 3 empty.
    // The system can be looked up at once, but gets its first hook after the next MergeNewSystems.
    if (systemSlots_.size() <= slot) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = raw;
    newSystems_.push_back(std::move(s));
    return raw;
}

// ---- cloning ----------------------------------------------------------------------------

GameObject* Scene::CloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    // Builds just the structure of the copy: objects, components, tags and flags. The pairs tell
    // Instantiate which fields to copy later, and the map leads from each original to its copy.
    GameObject* go = CreateGameObject(src.name(), parent);
    go->tag_ = src.tag_;
    go->layer_ = src.layer_;
    go->activeSelf_ = src.activeSelf_;
    // Forced inactive so that OnActiveChanged in Instantiate sees a change on every object that
    // should be active and collects its components.
    go->activeInHierarchy_ = false;
    map.Add(&src, go);
    map.Add(src.transform_, go->transform_);
    pairs.emplace_back(src.transform_, go->transform_);
    for (const auto& c : src.components_) {
        // CreateGameObject has already made the transform, and it was paired above.
        if (c.get() == src.transform_ || c->destroyed_) continue;
        const TypeInfo* type = c->typeInfo();
        if (!type || !type->create) continue;
        Component* copy = go->Attach(type->create(), type);
        map.Add(c.get(), copy);
        pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : src.transform_->children_)
        if (!child->gameObject()->destroyed_) CloneTree(*child->gameObject(), go->transform_, map, pairs);
    return go;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    // Without a parent the clone takes the original's world pose; under one, its local pose.
    const Transform& t = *original.transform();
    if (!parent) return Instantiate(original, t.position(), t.rotation(), nullptr);
    // The other overload takes a world pose, so the local one is carried through the parent first.
    return Instantiate(original, parent->TransformPoint(t.localPosition()), parent->rotation() * t.localRotation(),
                       parent);
}

GameObject* Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
    // Holds back Awake and OnEnable until the fields are copied and the pose is set.
    SuspendLifecycle();
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject* clone = CloneTree(original, parent, map, pairs);
    // Runs after the whole tree exists, so the map can already answer for a reference to an object
    // that comes later in the tree.
    for (auto& [from, to] : pairs) {
        for (const FieldInfo& f : from->typeInfo()->fields)
            f.type->clone(f.access(to), f.access(const_cast<Component*>(from)), map);
    }
    // Comes after the field copy, which also covers the root's transform and would otherwise
    // replace the requested pose.
    clone->transform_->SetPositionAndRotation(position, rotation);
    // Still suspended here, so this queues the components; ResumeLifecycle wakes them, unless an
    // outer suspension is in force.
    OnActiveChanged(*clone);
    ResumeLifecycle();
    return clone;
}

// ---- destruction ------------------------------------------------------------------------

void Scene::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    // Every object of the tree is queued: one moved out of it before the end of the frame
    // still goes with the tree it was destroyed in.
    go->ForEachInTree([this](GameObject& g) {
        g.destroyed_ = true;
        for (auto& c : g.components_) c->destroyed_ = true;
        destroyQueue_.push_back(Ref<GameObject>(&g));
    });
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    // An object cannot exist without its transform, so destroying that destroys the object.
    if (c == c->gameObject()->transform()) {
        Destroy(c->gameObject());
        return;
    }
    c->destroyed_ = true;
    componentDestroyQueue_.push_back(c);
}

void Scene::RunEndOfFrame() {
    coroutines_->ResumeEndOfFrame();
    // Loops because OnDisable and OnDestroy may destroy more; swapping the queues out lets them do
    // so during the walk. Components go first, as their queue holds raw pointers that would dangle
    // once their objects are released. Objects are queued as weak handles, so a child queued by
    // itself and again with its parent is destroyed once.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) DestroyComponentNow(c);
        std::vector<Ref<GameObject>> gos;
        gos.swap(destroyQueue_);
        for (const Ref<GameObject>& go : gos)
            if (go) DestroyNow(go.get());
    }
}

// O(1) for each list the component is on, so destroying k objects costs O(k) however many
// the scene holds.
void Scene::Unlist(Component* c) {
    auto drop = [c](std::vector<Component*>& v, int& slot) {
        // The slot is trusted only if the entry still is this component, since the list may have
        // been cleared or refilled meanwhile.
        if (slot >= 0 && static_cast<size_t>(slot) < v.size() && v[static_cast<size_t>(slot)] == c)
            v[static_cast<size_t>(slot)] = nullptr;
        slot = -1;
    };
    drop(pending_, c->pendingSlot_);
    if (c->queuedForStart_) {
        drop(startQueue_, c->startSlot_);
        std::replace(startBatch_.begin(), startBatch_.end(), c, static_cast<Component*>(nullptr));
    }
    // Only a suspended load fills this one.
    if (!awaitingWake_.empty()) std::erase(awaitingWake_, c);
    DelistAll(c);
    if (c->listed_) {
        c->listed_ = false;
        CountListed(c, -1);
    }
    // Both schedulers are searched only for a component that has something scheduled.
    if (c->scheduled_ > 0) {
        coroutines_->StopAll(*c);
        invokes_->Cancel(*c);
    }
}

void Scene::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject();
    if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
    }
    // OnDestroy pairs with Awake: a component that never woke is removed without it.
    if (c->awoken_) c->OnDestroy();
    // The lists hold raw pointers, so the component leaves them before the erase below frees it.
    Unlist(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject* go) {
    if (!go || go->scene_ != this) return;
    // Handles the tree in whole passes: every OnDisable, then every OnDestroy, then unlisting,
    // then release. The hooks can therefore still reach any other object of the tree.
    std::vector<GameObject*> tree;
    go->ForEachInTree([&](GameObject& g) { tree.push_back(&g); });
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                DelistAll(c.get());
                c->OnDisable();
            }
        }
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->awoken_) c->OnDestroy();
    for (GameObject* g : tree) {
        if (HasScheduled(*g)) coroutines_->StopAllOf(*g);
        for (auto& c : g->components_) Unlist(c.get());
    }
    // Unlinked before the release, so neither the parent nor the roots keep a pointer to freed
    // memory.
    Transform* t = go->transform_;
    if (t->parent_)
        std::erase(t->parent_->children_, t);
    else
        DetachRoot(t);
    t->parent_ = nullptr;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) ReleaseObject(*it);
}

// Constant time: the last object moves into the gap and takes over its index. With five objects,
// releasing index 1 moves the one at 4 to 1. The order of objects_ is therefore not the order of
// creation.
void Scene::ReleaseObject(GameObject* go) {
    size_t i = go->storeIndex_;
    if (i != objects_.size() - 1) {
        std::swap(objects_[i], objects_.back());
        objects_[i]->storeIndex_ = i;
    }
    objects_.pop_back();
}

void Scene::AttachRoot(Transform* t) {
    t->rootSlot_ = static_cast<int>(roots_.size());
    roots_.push_back(t);
}

// Leaves a hole that the next read of the roots closes, so the order of the rest is kept.
void Scene::DetachRoot(Transform* t) {
    // A slot of -1 becomes a huge number here and fails the range test, so a transform that is not
    // a root is left alone.
    size_t slot = static_cast<size_t>(t->rootSlot_);
    t->rootSlot_ = -1;
    if (slot < roots_.size() && roots_[slot] == t) {
        roots_[slot] = nullptr;
        ++rootHoles_;
    }
}

// Rewrites the slots as it closes the gaps: from A, hole, C, the slot of C goes from 2 to 1.
// Leaving them stale would make DetachRoot miss its entry.
void Scene::CompactRoots() const {
    size_t n = 0;
    for (Transform* t : roots_)
        if (t) {
            t->rootSlot_ = static_cast<int>(n);
            roots_[n++] = t;
        }
    roots_.resize(n);
    rootHoles_ = 0;
}

void Scene::Clear() {
    CompactRoots();
    std::vector<Transform*> roots;
    roots.swap(roots_);
    // Marks everything destroyed before any hook runs, so hooks called during the unload see the
    // whole scene as going away. The queues this fills are dropped, because DestroyNow below does
    // the work directly.
    for (Transform* r : roots) Destroy(r->gameObject());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    // Emptied first, so that unlisting each object is cheap: a big scene unloads in linear time.
    ClearLists();
    for (Transform* r : roots) DestroyNow(r->gameObject());
    coroutines_->Clear();
    invokes_->Clear();
    // Also frees objects that hooks created during the unload, and the second ClearLists drops
    // what those registered.
    objects_.clear();
    roots_.clear();
    rootHoles_ = 0;
    ClearLists();
}

// The components keep their old slot numbers. That is harmless, as Delist and Unlist check range
// and identity before they touch an entry.
void Scene::ClearLists() {
    pending_.clear();
    awaitingWake_.clear();
    startQueue_.clear();
    for (UpdateList* l : {&fixedList_, &updateList_, &lateList_}) {
        l->items.clear();
        l->incoming.clear();
        l->late.clear();
        l->holes = l->lateNext = 0;
        l->listed = 0;
    }
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // The clone goes into the parent's scene, which need not be the active one. Without a parent
    // there must be an active scene.
    Scene* s = parent ? parent->gameObject()->scene() : Scene::active();
    return s->Instantiate(original, position, rotation, parent);
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    Scene* s = parent ? parent->gameObject()->scene() : Scene::active();
    return s->Instantiate(original, parent);
}

void Destroy(GameObject* go) {
    if (go && go->scene()) go->scene()->Destroy(go);
}

void Destroy(Component* c) {
    if (c && c->scene()) c->scene()->Destroy(c);
}

}  // namespace platform
