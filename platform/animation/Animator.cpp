/*
 * Runs a controller's state machine and poses bones from it. Advance takes a transition that is
 * already due, plays the frame's time through RunState, which fires events and takes exit-time
 * transitions, then applies the pose. Setters only store into values_, which transitions read
 * later. `controller` is the one asked for and running_ the one in use; Ready brings them together
 * and must come before anything that reads running_, values_ or the current state. generation_
 * grows at each jump in state or time, so code that has called out can tell that its position is
 * stale.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationSystem.h"
#include "platform/content/Reflection.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace platform {

void Animator::Reflect(TypeBuilder<Animator>& r) {
    r.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("currentState", &Animator::stateName_, &Animator::SetState)
        .Field("normalizedTime", &Animator::normalized_, &Animator::SetNormalizedTime)
        .Method("SetBool", &Animator::SetBool)
        .Method("SetFloat", &Animator::SetFloat)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("Play", &Animator::Play);
}

// ---- lifecycle ------------------------------------------------------------------------------

void Animator::Awake() {
    // Forgetting the running controller makes Ready see a difference, so an assigned controller
    // starts from its default state.
    running_.reset();
    Ready();
    if (Scene* s = scene()) s->GetSystem<AnimationSystem>().Add(*this);
}

void Animator::OnEnable() {
    // Like a freshly made animator, one that comes back starts over in its default state.
    if (restartOnEnable_ && running_) Restart();
    restartOnEnable_ = false;
}

// Only marks the restart. State and parameters stay readable while disabled, but parameters set in
// that time are lost on enabling, because Restart goes back to the defaults.
void Animator::OnDisable() { restartOnEnable_ = true; }

void Animator::OnDestroy() {
    if (Scene* s = scene())
        if (AnimationSystem* system = s->FindSystem<AnimationSystem>()) system->Remove(*this);
}

// Starts a newly assigned controller the first time it is needed, or clears the mirrors when it
// was set to null. True means there is at least one state, so State() may be used.
bool Animator::Ready() {
    if (controller != running_) {
        running_ = controller;
        if (running_)
            Restart();
        else
            UpdateMirrors();
    }
    return running_ && !running_->states.empty();
}

// Needs a running_ that is not null. Bone lists get one slot per state and are filled by BindBones
// when a state is first posed.
void Animator::Restart() {
    values_.clear();
    for (const AnimatorParameter& p : running_->parameters) values_.push_back(p.defaultValue);
    bones_.assign(running_->states.size(), {});
    bound_.assign(running_->states.size(), false);
    Enter(running_->defaultState);
}

// Entering the state already playing counts as a jump too: time returns to zero and generation_
// grows.
void Animator::Enter(int state) {
    state_ = state;
    loops_ = 0;
    local_ = 0.0f;
    ++generation_;
    UpdateMirrors();
}

// Refreshes the two fields that reflection exposes. Two finished loops plus 0.5 s of a 2 s clip
// read as 2.25.
void Animator::UpdateMirrors() {
    if (!running_ || running_->states.empty()) {
        stateName_.clear();
        normalized_ = 0.0f;
        return;
    }
    stateName_ = State().name;
    normalized_ = static_cast<float>(loops_) + local_ / State().length;
}

// A controller given since the last frame has not started yet: it reads as its default state.
bool Animator::Pending() const { return controller != running_; }

const std::string& Animator::currentStateName() const {
    static const std::string none;
    if (!Pending()) return stateName_;
    return controller && !controller->states.empty()
               ? controller->states[static_cast<size_t>(controller->defaultState)].name
               : none;
}

float Animator::normalizedTime() const { return Pending() ? 0.0f : normalized_; }

// ---- parameters -----------------------------------------------------------------------------

std::string Animator::Describe() const {
    std::string where = "Animator on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\"";
    return controller ? where + " (animation:" + controller->name + ")" : where;
}

// Warns once per key for this animator, so a call repeated each frame does not flood the log. The
// "state:", "event:" and "bone:" prefixes keep those keys apart from parameter names.
void Animator::Warn(const std::string& key, const std::string& message) const {
    if (warned_.insert(key).second) Debug::LogWarning(Describe() + ": " + message);
}

// Returns the index of a parameter with that name and type, or -1 after a warning. It searches
// `controller`, not running_, so it also works before a new controller has started.
int Animator::Parameter(const std::string& name, AnimatorParameterType type, const char* action) const {
    if (!controller || controller->states.empty()) {
        Warn("", "has no controller to " + std::string(action));
        return -1;
    }
    int i = controller->FindParameter(name);
    if (i < 0) {
        Warn(name, "no parameter named \"" + name + "\"");
        return -1;
    }
    // Indexed by the enum's value, so the order must follow AnimatorParameterType.
    static const char* kTypeNames[] = {"a bool", "a trigger", "a float"};
    AnimatorParameterType actual = controller->parameters[static_cast<size_t>(i)].type;
    if (actual != type) {
        Warn(name, "\"" + name + "\" is " + kTypeNames[static_cast<int>(actual)] + ", not " +
                       kTypeNames[static_cast<int>(type)]);
        return -1;
    }
    return i;
}

// While a new controller is pending, values_ still belongs to the old one, so the default is read
// instead.
float Animator::Value(int parameter) const {
    size_t i = static_cast<size_t>(parameter);
    return Pending() ? controller->parameters[i].defaultValue : values_[i];
}

void Animator::Store(int parameter, float value) {
    // Ready must run before the write: it may restart the controller, which refills values_ with
    // defaults. After it, running_ equals `controller`, so the index found there fits values_.
    if (parameter < 0 || !Ready()) return;
    values_[static_cast<size_t>(parameter)] = value;
}

void Animator::SetBool(const std::string& name, bool value) {
    Store(Parameter(name, AnimatorParameterType::Bool, "set a bool on"), value ? 1.0f : 0.0f);
}

bool Animator::GetBool(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Bool, "read a bool from");
    return i >= 0 && Value(i) != 0.0f;
}

void Animator::SetFloat(const std::string& name, float value) {
    Store(Parameter(name, AnimatorParameterType::Float, "set a float on"), value);
}

float Animator::GetFloat(const std::string& name) const {
    int i = Parameter(name, AnimatorParameterType::Float, "read a float from");
    return i >= 0 ? Value(i) : 0.0f;
}

// The trigger stays set until a transition that tests it is taken, ResetTrigger clears it or the
// animator restarts.
void Animator::SetTrigger(const std::string& name) {
    Store(Parameter(name, AnimatorParameterType::Trigger, "set a trigger on"), 1.0f);
}

void Animator::ResetTrigger(const std::string& name) {
    Store(Parameter(name, AnimatorParameterType::Trigger, "reset a trigger on"), 0.0f);
}

// Switches at once and without looking at transitions; the bones follow at the next Advance.
void Animator::Play(const std::string& state) {
    if (!Ready()) return Warn("", "has no controller to play \"" + state + "\" from");
    int i = running_->FindState(state);
    if (i < 0) return Warn("state:" + state, "no state named \"" + state + "\"");
    Enter(i);
}

void Animator::SetState(std::string name) { Play(name); }

void Animator::SetNormalizedTime(float value) {
    if (!Ready()) return;
    value = std::max(value, 0.0f);
    const AnimatorState& s = State();
    // For a 2 s clip, 2.25 becomes two loops and 0.5 s when it loops, but 4.5 s when it does not;
    // ApplyPose then holds the last pose.
    loops_ = s.loop ? static_cast<int>(std::floor(value)) : 0;
    local_ = (s.loop ? value - std::floor(value) : value) * s.length;
    ++generation_;
    UpdateMirrors();
}

// ---- transitions ----------------------------------------------------------------------------

bool Animator::Holds(const AnimatorTransition& t) const {
    using Mode = AnimatorCondition::Mode;
    // All conditions must hold, so a transition without conditions always does. Modes not named
    // below, Trigger among them, pass when the value is not zero.
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = c.mode == Mode::IfFalse   ? v == 0.0f
                  : c.mode == Mode::Greater ? v > c.threshold
                  : c.mode == Mode::Less    ? v < c.threshold
                                            : v != 0.0f;
        if (!ok) return false;
    }
    return true;
}

bool Animator::Leaves(const AnimatorTransition& t) const {
    // Without the toSelf test, an any-state transition would restart its own target on every frame
    // its conditions hold.
    if (t.from == AnimatorTransition::kAnyState) return t.to != state_ || t.toSelf;
    return t.from == state_;
}

// A transition that can be taken at once: its conditions hold and, if it waits for an exit time,
// a clip that does not loop has passed it.
const AnimatorTransition* Animator::TransitionNow() const {
    const AnimatorState& s = State();
    for (const AnimatorTransition& t : running_->transitions) {
        if (!Leaves(t) || !Holds(t)) continue;
        // Exit times of looping clips are left to TransitionWithin, since they recur within each
        // pass. Among several candidates the first in the list wins.
        if (!t.hasExitTime() || (!s.loop && local_ >= t.exitTime * s.length)) return &t;
    }
    return nullptr;
}

// Where in the current pass the transition's exit time falls, if it falls in this pass at all.
bool Animator::ExitPoint(const AnimatorTransition& t, float& at) const {
    const AnimatorState& s = State();
    if (!s.loop) {
        at = t.exitTime * s.length;
        return true;
    }
    // An exit time of 2.25 is refused while loops_ is 0 or 1, then falls a quarter into each pass.
    // An exit time of 2.0 falls at the very end of the second pass, when loops_ is 1, and at the
    // start of later ones.
    float whole = std::floor(t.exitTime), fraction = t.exitTime - whole;
    int firstPass = static_cast<int>(whole);
    if (loops_ < firstPass - 1 || (loops_ == firstPass - 1 && fraction > 0)) return false;
    at = loops_ == firstPass - 1 ? s.length : fraction * s.length;
    return true;
}

// The first exit-time transition, in time and then in order, whose exit point lies in [from, to].
const AnimatorTransition* Animator::TransitionWithin(float from, float to, float& at) const {
    const AnimatorTransition* best = nullptr;
    for (const AnimatorTransition& t : running_->transitions) {
        float point = 0.0f;
        if (!t.hasExitTime() || !Leaves(t) || !ExitPoint(t, point) || point < from || point > to) continue;
        // The strict comparison lets the earlier transition in the list win when two fall at the
        // same point.
        if ((!best || point < at) && Holds(t)) {
            best = &t;
            at = point;
        }
    }
    return best;
}

// Uses up only the triggers this transition tested; others stay set for later transitions.
void Animator::Take(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.mode == AnimatorCondition::Mode::Trigger) values_[static_cast<size_t>(c.parameter)] = 0.0f;
    Enter(t.to);
}

// ---- time -----------------------------------------------------------------------------------

void Animator::Advance(float dt) {
    if (!isActiveAndEnabled() || !Ready()) return;
    // Done before time moves, so parameters set since the last frame take effect even when dt is
    // 0.
    if (const AnimatorTransition* t = TransitionNow()) Take(*t);
    float remaining = std::max(dt * speed, 0.0f);
    // The cap stops states that leave at once from passing control around forever; time left over
    // at the cap is dropped.
    for (int taken = 0; remaining > 0 && taken < kMaxTransitionsPerFrame; ++taken)
        if (!RunState(remaining)) break;
    UpdateMirrors();
    // An event may have disabled the animator or replaced its controller, and then the old state
    // must not pose the bones.
    if (isActiveAndEnabled() && running_ == controller) ApplyPose();
}

// Plays the current state for `remaining` seconds. True if an exit-time transition was taken
// part way, with the time left for the next state in `remaining`.
bool Animator::RunState(float& remaining) {
    const AnimatorState& s = State();
    // `step` is in clip seconds and `remaining` in the animator's. With 0.1 s left at state speed
    // 2 the step is 0.2; an exit after 0.15 leaves 0.05, handed on as 0.025 s.
    float step = remaining * s.speed;
    remaining = 0.0f;
    while (step > 0) {
        // A looping clip is cut at its end, so each pass has its events and exits handled
        // separately.
        float end = s.loop ? std::min(local_ + step, s.length) : local_ + step;
        float advanced = end - local_;
        // A clip of no length, or a step too small to change local_, would otherwise keep this
        // loop going forever.
        if (advanced <= 0) break;
        float exitAt = 0.0f;
        if (const AnimatorTransition* t = TransitionWithin(local_, end, exitAt)) {
            // Events exactly at the exit point still fire, as this state will not reach them
            // again. On false, return without touching `s`, whose controller may be gone.
            if (!FireEvents(local_, exitAt, true)) return false;
            step -= exitAt - local_;
            local_ = exitAt;
            Take(*t);
            // `s` still refers to the state just left, so its speed converts the rest back.
            remaining = s.speed > 0 ? step / s.speed : 0.0f;
            return true;
        }
        bool passEnds = s.loop && end >= s.length;
        // The end is left out unless the pass finishes here, so an event on a step's boundary
        // fires once, at the start of the next step.
        if (!FireEvents(local_, end, passEnds)) return false;
        step -= advanced;
        local_ = end;
        if (passEnds) {
            local_ = 0.0f;
            ++loops_;
        }
    }
    return false;
}

// Catches a jump to another state or time, a disabled animator, and a controller assigned but not
// yet started.
bool Animator::StillRunning(unsigned generation) const {
    return generation == generation_ && isActiveAndEnabled() && running_ == controller;
}

// Calls the events in [from, to) of the current pass (or [from, to] at its end); false when a
// called method stopped this animator or moved it to another state.
bool Animator::FireEvents(float from, float to, bool includeEnd) {
    unsigned generation = generation_;
    // A called method may swap the controller; the state read below must outlive that.
    std::shared_ptr<AnimatorController> keep = running_;
    const AnimatorState& s = State();
    for (const AnimationEvent& e : s.events) {
        if (e.time < from) continue;
        // Stopping at the first event past the end relies on the events being in time order.
        if (e.time > to || (e.time == to && !includeEnd)) break;
        local_ = e.time;  // the method sees the clip where its event is
        UpdateMirrors();
        Call(e);
        if (!StillRunning(generation)) return false;
    }
    return true;
}

// The first component, on the animator's object and then up its ancestors, with the method.
bool Animator::Call(const AnimationEvent& e) {
    for (Transform* t = transform(); t; t = t->parent()) {
        // The walk ends with the call, so a method that adds or removes components cannot upset
        // the iteration.
        for (const auto& c : t->gameObject()->components()) {
            if (c->destroyed() || !c->typeInfo()) continue;
            if (const MethodInfo* m = c->typeInfo()->FindMethod(e.method)) {
                std::vector<ScriptValue> args;
                if (!e.argument.isNull()) args.push_back(e.argument);
                m->call(c.get(), args);
                return true;
            }
        }
    }
    Warn("event:" + e.method,
         "no component here or above has the method \"" + e.method + "\" that state \"" + State().name + "\" calls");
    return false;
}

// ---- pose -----------------------------------------------------------------------------------

void Animator::BindBones() {
    size_t index = static_cast<size_t>(state_);
    bound_[index] = true;
    for (const BoneTrack& track : State().bones) {
        Transform* bone = track.bone.empty() ? transform() : transform()->Find(track.bone);
        if (!bone)
            Warn("bone:" + track.bone,
                 "no bone \"" + track.bone + "\" below the object for state \"" + State().name + "\"");
        // A missing bone is stored as an empty reference, so entry i here still matches track i in
        // ApplyPose.
        bones_[index].push_back(Ref<Transform>(bone));
    }
}

void Animator::ApplyPose() {
    const AnimatorState& s = State();
    if (s.bones.empty()) return;
    if (!bound_[static_cast<size_t>(state_)]) BindBones();
    // local_ runs on past the end of a clip that does not loop, so it is clamped here to hold the
    // last pose.
    float t = s.loop ? local_ : std::min(local_, s.length);
    const auto& bones = bones_[static_cast<size_t>(state_)];
    for (size_t i = 0; i < s.bones.size(); ++i) {
        Transform* bone = bones[i].get();
        if (!bone) continue;
        const BoneTrack& track = s.bones[i];
        // A bone without position or rotation keys keeps whatever value other code gave that part.
        if (!track.position.empty()) bone->SetLocalPosition(track.PositionAt(t));
        if (!track.rotation.empty()) bone->SetLocalRotation(track.RotationAt(t));
    }
}

}  // namespace platform
