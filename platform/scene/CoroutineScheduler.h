#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Coroutine.h"
#include "platform/scene/Ref.h"

namespace platform {

class Component;
class GameObject;

// The running timed sequences of one scene, each owned by a component.
class CoroutineScheduler {
public:
    ~CoroutineScheduler();
    CoroutineId Start(Component& owner, Coroutine routine);
    void Stop(CoroutineId id);
    void StopAll(const Component& owner);
    void StopAllOf(const GameObject& object);
    void Clear();
    // Frame step 5: resumes the sequences whose wait is over.
    void ResumeDue();
    // Frame step 8: resumes those waiting for the end of the frame.
    void ResumeEndOfFrame();
    size_t running() const;

private:
    struct Entry {
        uint64_t id;
        Ref<Component> owner;
        const GameObject* object;
        Coroutine::Handle root;
        int lastFrame;
        bool stopped = false;
        bool running = false;
    };
    static Coroutine::Handle Leaf(Coroutine::Handle h);
    // Runs the entry until it waits again; false once it has finished.
    bool Step(Entry& e);
    bool Due(const Entry& e, bool endOfFrame) const;
    void Resume(bool endOfFrame);
    void Stop(Entry& e);
    static void Destroy(Entry& e);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
    int resuming_ = 0;
};

// The scheduled steps of one scene: bound methods called by name after a delay.
class InvokeScheduler {
public:
    void Schedule(Component& target, std::string method, float dueTime);
    void Cancel(const Component& target);
    void Cancel(const Component& target, std::string_view method);
    bool Pending(const Component& target, std::string_view method) const;
    void Clear();
    // Frame step 5: calls every step due by now, in due order.
    void RunDue();

private:
    struct Entry {
        Ref<Component> target;
        std::string method;
        float due;
        uint64_t sequence;
    };
    std::vector<Entry> entries_;
    std::vector<Entry> due_;
    uint64_t nextSequence_ = 1;
};

}  // namespace platform
