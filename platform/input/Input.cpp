/*
 * Turns raw input events into a steady per-frame picture of touches, mouse buttons and keys. The
 * feeding calls only queue events through Feed; BeginFrame clears the last frame's edges and then
 * applies the queue until an event has to wait. The query methods read the result, so their
 * answers stay the same until the next BeginFrame or Reset. All of it lives in the single
 * InputState returned by S().
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <map>
#include <utility>

namespace platform {
namespace {

constexpr int kMouseButtons = 3;

// held lasts from press to release, while down and up are edges that ClearEdges wipes at the start
// of the next frame.
struct ButtonState {
    bool held = false, down = false, up = false;
    bool changedThisFrame() const { return down || up; }
};

// Feed casts these values straight to InputFeed::Kind, so both enums must keep the same order.
enum class EventKind { MouseMove, MouseButton, TouchDown, TouchMove, TouchUp, Key };

struct Event {
    EventKind kind;
    int id = 0;  // mouse button or finger
    Vector2 position;
    bool down = false;
    std::string key;
};

struct InputState {
    std::vector<Event> pending;
    std::vector<Touch> touches;  // in the order the fingers went down
    Vector2 mouse;
    float scrollPending = 0, scroll = 0;
    std::array<ButtonState, kMouseButtons> buttons;
    std::map<std::string, ButtonState, std::less<>> keys;
    std::function<void(const InputFeed&)> watcher;
};

InputState& S() {
    static InputState s;
    return s;
}

// Key names are matched without regard to case, so "Escape" and "escape" are the same key.
std::string KeyName(std::string_view key) {
    std::string name(key);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The pointer is into the touches vector, so it must not be kept across a push or an erase.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

bool IsOver(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

// A button or key takes at most one edge per frame; a second one waits for the next frame.
bool ApplyButton(ButtonState& b, bool down) {
    if (b.held == down) return true;  // repeated report: nothing changes
    // With a press and release fed together, the first frame shows down, and the release waits to
    // give up in the second.
    if (b.changedThisFrame()) return false;
    b.held = down;
    (down ? b.down : b.up) = true;
    return true;
}

bool ApplyTouchMove(Touch& t, Vector2 p) {
    // A touch that began this frame reports Began at its first point; the movement waits.
    if (t.phase == TouchPhase::Began || IsOver(t)) return false;
    // Several moves in one frame add up: from x 10 to 13 to 18 gives a delta of 8. The delta must
    // be taken before position is overwritten.
    t.deltaPosition += p - t.position;
    t.position = p;
    t.phase = TouchPhase::Moved;
    return true;
}

bool ApplyTouchDown(int id, Vector2 p) {
    // A second down for a finger already on the screen counts as a move. If that finger ended this
    // frame, ApplyTouchMove refuses, and the down starts a new touch next frame, once ClearEdges
    // has removed the old one.
    if (Touch* t = FindTouch(id)) return ApplyTouchMove(*t, p);
    S().touches.push_back(Touch{id, p, Vector2::zero(), TouchPhase::Began});
    return true;
}

bool ApplyTouchUp(int id) {
    Touch* t = FindTouch(id);
    // Reported as applied although nothing changes: returning false would leave the event at the
    // head of the queue and hold up everything behind it for good.
    if (!t) return true;
    // A quick tap therefore shows Began in one frame and Ended in the next.
    if (t->phase == TouchPhase::Began || IsOver(*t)) return false;
    t->phase = TouchPhase::Ended;
    return true;
}

// Returns false when the event would be a second edge this frame and must wait.
bool Apply(const Event& e) {
    InputState& s = S();
    switch (e.kind) {
        case EventKind::MouseMove:
            s.mouse = e.position;
            return true;
        case EventKind::MouseButton:
            // Unknown buttons are consumed, so that they can't block the queue.
            if (e.id < 0 || e.id >= kMouseButtons) return true;
            return ApplyButton(s.buttons[e.id], e.down);
        case EventKind::TouchDown:
            return ApplyTouchDown(e.id, e.position);
        case EventKind::TouchMove: {
            Touch* t = FindTouch(e.id);
            return t ? ApplyTouchMove(*t, e.position) : true;
        }
        case EventKind::TouchUp:
            return ApplyTouchUp(e.id);
        case EventKind::Key:
            return ApplyButton(s.keys[e.key], e.down);
    }
    return true;
}

void ClearEdges() {
    InputState& s = S();
    // Ended touches go here and not when the finger lifts, so they can be seen for one whole
    // frame.
    std::erase_if(s.touches, IsOver);
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    for (ButtonState& b : s.buttons) b.down = b.up = false;
    // A key released in the last frame has had its up edge seen, so its entry can go; this keeps
    // the map down to the keys in use.
    std::erase_if(s.keys, [](const auto& entry) { return !entry.second.held; });
    for (auto& [name, key] : s.keys) key.down = key.up = false;
}

// Gives null for a key that is neither held nor just released, which the queries read as false.
// The name is lowered here just as KeyDown and KeyUp do when feeding, so lookups match.
const ButtonState* Key(std::string_view key) {
    const auto& keys = S().keys;
    auto it = keys.find(KeyName(key));
    return it == keys.end() ? nullptr : &it->second;
}

const ButtonState* Button(int button) { return button >= 0 && button < kMouseButtons ? &S().buttons[button] : nullptr; }

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int i) {
    if (i < 0 || i >= touchCount()) return Touch{-1, Vector2::zero(), Vector2::zero(), TouchPhase::Canceled};
    return S().touches[i];
}

Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }

bool Input::GetMouseButton(int button) {
    const ButtonState* b = Button(button);
    return b && b->held;
}
bool Input::GetMouseButtonDown(int button) {
    const ButtonState* b = Button(button);
    return b && b->down;
}
bool Input::GetMouseButtonUp(int button) {
    const ButtonState* b = Button(button);
    return b && b->up;
}

bool Input::GetKey(std::string_view key) {
    const ButtonState* k = Key(key);
    return k && k->held;
}
bool Input::GetKeyDown(std::string_view key) {
    const ButtonState* k = Key(key);
    return k && k->down;
}
bool Input::GetKeyUp(std::string_view key) {
    const ButtonState* k = Key(key);
    return k && k->up;
}

// While any touch exists the mouse is ignored. An ended touch still counts for its last frame,
// which lets PointerUp report it before the mouse takes over again.
bool Input::PointerDown() {
    return touchCount() > 0 ? S().touches[0].phase == TouchPhase::Began : GetMouseButtonDown(0);
}
bool Input::PointerHeld() { return touchCount() > 0 ? !IsOver(S().touches[0]) : GetMouseButton(0); }
bool Input::PointerUp() { return touchCount() > 0 ? IsOver(S().touches[0]) : GetMouseButtonUp(0); }
Vector2 Input::PointerPosition() { return touchCount() > 0 ? S().touches[0].position : S().mouse; }

namespace {
void Feed(Event e) {
    InputState& s = S();
    // The watcher runs when the event is fed, not when it is applied, so it also sees events that
    // Apply later ignores. It must run before e is moved into the queue.
    if (s.watcher) s.watcher(InputFeed{static_cast<InputFeed::Kind>(e.kind), e.id, e.position, e.down, e.key});
    s.pending.push_back(std::move(e));
}
}  // namespace

void Input::MouseMove(Vector2 p) { Feed({EventKind::MouseMove, 0, p, false, {}}); }
void Input::MouseButton(int button, bool down) { Feed({EventKind::MouseButton, button, {}, down, {}}); }
void Input::TouchDown(int id, Vector2 p) { Feed({EventKind::TouchDown, id, p, true, {}}); }
void Input::TouchMove(int id, Vector2 p) { Feed({EventKind::TouchMove, id, p, false, {}}); }
void Input::TouchUp(int id) { Feed({EventKind::TouchUp, id, {}, false, {}}); }
void Input::KeyDown(std::string key) { Feed({EventKind::Key, 0, {}, true, KeyName(key)}); }
void Input::KeyUp(std::string key) { Feed({EventKind::Key, 0, {}, false, KeyName(key)}); }

// Call once per frame before anything queries the input; a second call would wipe edges nobody has
// read yet.
void Input::BeginFrame() {
    ClearEdges();
    // Scroll skips the queue: notches of 1 and 2 fed between frames show as 3 for one frame, even
    // when other events have to wait.
    S().scroll = std::exchange(S().scrollPending, 0.0f);
    // Events apply in the order they came; from the first one that would be a second edge on
    // its button, key or finger, the rest wait for the next frame, so a quick click is never lost.
    std::vector<Event>& pending = S().pending;
    // Only the applied front of the queue is erased. For mouse down, mouse up, key down, the first
    // frame applies one event and the second applies the other two, so the key never overtakes the
    // release.
    size_t applied = 0;
    while (applied < pending.size() && Apply(pending[applied])) ++applied;
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(applied));
}

float Input::mouseScrollDelta() { return S().scroll; }

void Input::MouseScroll(float notches) { S().scrollPending += notches; }

void Input::Reset() {
    // Assigning a new InputState would drop the watcher too, so it is moved out first and put back
    // afterwards.
    auto watcher = std::move(S().watcher);
    S() = InputState{};
    S().watcher = std::move(watcher);
}

void Input::WatchFeed(std::function<void(const InputFeed&)> watcher) { S().watcher = std::move(watcher); }

}  // namespace platform
