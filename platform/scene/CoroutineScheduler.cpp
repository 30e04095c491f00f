/*
 * Runs coroutines and delayed method calls for components. A coroutine entry keeps the outermost
 * frame; nested ones hang off it through the child links of their promises, and Step resumes the
 * innermost. Due decides who gets a turn in a pass, and Compact removes ended entries once no body
 * is on the call stack. Delayed calls are moved out of their list before they are made. Both
 * schedulers keep the owner's scheduled_ count in step with their entries, so the scene can skip a
 * search when it is 0.
 */
#include "platform/scene/CoroutineScheduler.h"

#include <algorithm>

#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"

namespace platform {

// The delay becomes an absolute time at the moment of waiting: 2 seconds awaited at time 10 gives
// wakeTime 12, which Due later compares with the clock.
void WaitSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = WaitKind::Seconds;
    h.promise().wakeTime = Time::time() + seconds;
}

CoroutineScheduler::~CoroutineScheduler() { Clear(); }

// Follows the child links down to the frame that can really be resumed; its ancestors are all
// suspended waiting for it.
Coroutine::Handle CoroutineScheduler::Leaf(Coroutine::Handle h) {
    while (h.promise().wait == WaitKind::Child && h.promise().child) h = h.promise().child;
    return h;
}

CoroutineId CoroutineScheduler::Start(Component& owner, Coroutine routine) {
    // Release hands the frame to this scheduler, which must destroy it from here on. An empty
    // routine yields a default id and no entry.
    Coroutine::Handle h = routine.Release();
    if (!h) return {};
    // The current frame count is stored as lastFrame, so a body that waits for the next frame is
    // not resumed again by this frame's pass.
    auto entry =
        std::make_unique<Entry>(Entry{nextId_++, Ref<Component>(&owner), owner.gameObject(), h, Time::frameCount()});
    // Entries are held by pointer, so this one stays put even if the body starts more sequences
    // and the vector grows.
    Entry* e = entry.get();
    // Copied now, because Compact may free the entry before the id is returned.
    const CoroutineId id{e->id};
    ++owner.scheduled_;
    entries_.push_back(std::move(entry));
    // The body runs at once, up to its first wait; one that never waits is gone after Compact.
    if (!Step(*e)) Destroy(*e);
    Compact();
    return id;
}

bool CoroutineScheduler::Step(Entry& e) {
    e.running = true;
    // A counter and not a flag: a body that starts another sequence enters Step again, and Compact
    // must hold off until the outermost one is left.
    ++resuming_;
    for (;;) {
        Coroutine::Handle leaf = Leaf(e.root);
        // Reset first, so the value read after resume is the one set by this run of the body.
        leaf.promise().wait = WaitKind::None;
        leaf.resume();
        // The body stopped its own sequence. Its frames are left as they are, and the caller
        // destroys them.
        if (e.stopped) break;
        // A nested sequence just awaited starts at once, up to its own first wait.
        if (!leaf.done() && leaf.promise().wait == WaitKind::Child) continue;
        if (!leaf.done()) break;
        // A finished nested sequence hands control back to its parent at once.
        Coroutine::Handle parent = leaf.promise().parent;
        if (!parent) break;
        // The link is cut before the child's frame is freed, so the next Leaf call ends at the
        // parent, which the loop then resumes.
        parent.promise().child = {};
        parent.promise().wait = WaitKind::None;
        leaf.destroy();
    }
    --resuming_;
    e.running = false;
    return !e.stopped && !e.root.done();
}

void CoroutineScheduler::Destroy(Entry& e) {
    // A null root marks an entry as already destroyed, so a second call changes nothing and the
    // owner's count drops once per sequence.
    if (!e.root) return;
    if (Component* owner = e.owner.get()) --owner->scheduled_;
    // Each nested frame is destroyed on its own: a parent does not own the child it awaits.
    std::vector<Coroutine::Handle> chain;
    for (Coroutine::Handle h = e.root; h;) {
        chain.push_back(h);
        h = h.promise().wait == WaitKind::Child ? h.promise().child : Coroutine::Handle{};
    }
    // Innermost first, so locals of a nested frame go before those of the parent that may have
    // lent them.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
    e.root = {};
    e.stopped = true;
}

void CoroutineScheduler::Stop(Entry& e) {
    // A body that stops itself is destroyed once it has suspended, never while it runs.
    if (e.running) {
        e.stopped = true;
        return;
    }
    Destroy(e);
}

// End-of-frame waits answer only to the end-of-frame pass, the other kinds only to the normal one
// and at most once a frame. A wait of 0 seconds begun in frame 7 therefore ends in frame 8 at the
// earliest.
bool CoroutineScheduler::Due(const Entry& e, bool endOfFrame) const {
    if (!e.root || e.stopped) return false;
    const auto& p = Leaf(e.root).promise();
    if (p.wait == WaitKind::EndOfFrame) return endOfFrame;
    if (endOfFrame || e.lastFrame == Time::frameCount()) return false;
    if (p.wait == WaitKind::NextFrame) return true;
    return p.wait == WaitKind::Seconds && Time::time() >= p.wakeTime;
}

void CoroutineScheduler::Resume(bool endOfFrame) {
    size_t n = entries_.size();  // sequences started meanwhile wait for their own turn
    // Indices stay valid throughout, because Compact does nothing while a body runs and new
    // entries are added at the back.
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!Due(e, endOfFrame)) continue;
        e.lastFrame = Time::frameCount();
        if (!Step(e)) Destroy(e);
    }
    Compact();
}

void CoroutineScheduler::ResumeDue() { Resume(false); }
void CoroutineScheduler::ResumeEndOfFrame() { Resume(true); }

void CoroutineScheduler::Stop(CoroutineId id) {
    for (auto& e : entries_)
        if (e->id == id.value) Stop(*e);
    Compact();
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_)
        if (e->owner.get() == &owner) Stop(*e);
    Compact();
}

// Matches the object noted at Start, by address alone; the pointer is not followed.
void CoroutineScheduler::StopAllOf(const GameObject& object) {
    for (auto& e : entries_)
        if (e->object == &object) Stop(*e);
    Compact();
}

void CoroutineScheduler::Clear() {
    for (auto& e : entries_) Stop(*e);
    Compact();
}

// Erasing is put off while any body is being resumed, since Resume and Step still hold references
// to entries. The outermost caller compacts afterwards.
void CoroutineScheduler::Compact() {
    if (resuming_) return;
    for (auto& e : entries_)
        if (e->stopped) Destroy(*e);
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->root; });
}

size_t CoroutineScheduler::running() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->root && !e->stopped; }));
}

// The due time is absolute, not a delay. Scheduling the same method twice makes two entries, and
// both are counted.
void InvokeScheduler::Schedule(Component& target, std::string method, float dueTime) {
    ++target.scheduled_;
    entries_.push_back({Ref<Component>(&target), std::move(method), dueTime, nextSequence_++});
}

void InvokeScheduler::Cancel(const Component& target) {
    auto n = std::erase_if(entries_, [&](const Entry& e) { return e.target.get() == &target; });
    const_cast<Component&>(target).scheduled_ -= static_cast<int>(n);
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    auto n = std::erase_if(entries_, [&](const Entry& e) { return e.target.get() == &target && e.method == method; });
    const_cast<Component&>(target).scheduled_ -= static_cast<int>(n);
}

void InvokeScheduler::Clear() {
    for (const Entry& e : entries_)
        if (Component* c = e.target.get()) --c->scheduled_;
    entries_.clear();
}

bool InvokeScheduler::Pending(const Component& target, std::string_view method) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.target.get() == &target && e.method == method; });
}

// Due entries are taken out before the first call, so a step scheduled by one of them waits for
// the next pass even with no delay. The rest run by due time, then by sequence: due 1.0 with
// sequence 7 precedes due 1.5 with sequence 3.
void InvokeScheduler::RunDue() {
    float now = Time::time();
    due_.clear();
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->due <= now) {
            // The count covers entries_ alone, so it drops as the step moves to due_.
            if (Component* c = it->target.get()) --c->scheduled_;
            due_.push_back(std::move(*it));
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due_.begin(), due_.end(),
              [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
    for (Entry& e : due_) {
        Component* c = e.target.get();
        if (!c) continue;
        const MethodInfo* m = c->typeInfo() ? c->typeInfo()->FindMethod(e.method) : nullptr;
        if (!m) {
            Debug::LogError("Invoke: " + (c->typeInfo() ? c->typeInfo()->name : std::string("component")) +
                            " has no method " + e.method);
            continue;
        }
        m->call(c, {});
    }
}

}  // namespace platform
