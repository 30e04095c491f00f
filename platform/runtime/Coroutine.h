#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/runtime/CoroutineSupport.h"

namespace platform {

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame, Child };

// A timed sequence: a coroutine a component starts with StartCoroutine.
class Coroutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float wakeTime = 0;
        co::coroutine_handle<promise_type> child;  // a nested sequence being awaited
        co::coroutine_handle<promise_type> parent;

        Coroutine get_return_object() { return Coroutine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() { Reset(); }

    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    // `co_await Child()` runs a nested sequence to its end before going on.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept {
        Handle c = Release();
        parent.promise().wait = WaitKind::Child;
        parent.promise().child = c;
        c.promise().parent = parent;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Resumes in the first frame whose scaled time has reached now + seconds.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the timed-sequence step of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = WaitKind::NextFrame; }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = WaitKind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Identifies a started sequence, for StopCoroutine.
struct CoroutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace platform
