/*
 * Turns the JSON of an animation controller into a checked AnimatorController and samples its bone
 * tracks at a time. Parsing has two stages: reflection fills a ControllerDef that mirrors the
 * file, then Builder checks its meaning and converts names to indices. Parameters and states must
 * be built before the default state and the transitions, which look them up in the half-built
 * controller. Problems from both stages go to one error callback with a JSON path, and a single
 * problem is enough to make the result null. Sampling later relies on the key order checked here.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/content/AssetLibrary.h"

namespace platform {

// A value whose kind the file chooses: an event argument or a parameter's default.
struct LooseValue {
    // Stays null when the file leaves the field out or writes null, which later code reads as "not
    // given".
    ScriptValue value;
};

template <>
struct ValueTypeOf<LooseValue> {
    static const ValueType* Get() {
        // Built on the first call and kept for the life of the program, so the returned pointer
        // can be held anywhere.
        static const ValueType* t = [] {
            auto* v = new ValueType;
            v->kind = ValueKind::String;
            v->name = "value";
            // Integers and fractions both arrive as double. JSON null leaves the value as it was,
            // while arrays and objects are reported.
            v->load = [](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
                ScriptValue& out = static_cast<LooseValue*>(d)->value;
                if (j.is_boolean())
                    out = ScriptValue(j.get<bool>());
                else if (j.is_number())
                    out = ScriptValue(j.get<double>());
                else if (j.is_string())
                    out = ScriptValue(j.get<std::string>());
                else if (!j.is_null())
                    c.Error(p, "expected a number, a string or a bool");
            };
            v->clone = [](void* d, const void* s, const CloneMap&) {
                *static_cast<LooseValue*>(d) = *static_cast<const LooseValue*>(s);
            };
            v->get = [](const void* p) { return static_cast<const LooseValue*>(p)->value; };
            // Accepts a value of whatever kind and reports success; whether the kind suits a
            // parameter is decided in Builder::Parameters.
            v->set = [](void* p, const ScriptValue& s) {
                static_cast<LooseValue*>(p)->value = s;
                return true;
            };
            return v;
        }();
        return t;
    }
};

namespace {

// Marks an optional number the file did not give. JSON cannot write NaN, so it never collides with
// a real value, but it must be tested with std::isnan because NaN compares unequal even to itself.
constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
// Seconds. Keeps a clip's length above zero.
constexpr float kShortestClip = 0.001f;

// ---- the file's shape, read by reflection ---------------------------------------------------

struct ParameterDef {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    LooseValue defaultValue;
    static void Reflect(StructBuilder<ParameterDef>& b) {
        b.Field("name", &ParameterDef::name)
            .Field("type", &ParameterDef::type)
            .Field("default", &ParameterDef::defaultValue);
    }
};

struct EventDef {
    float time = 0.0f;
    std::string method;
    LooseValue argument;
    static void Reflect(StructBuilder<EventDef>& b) {
        b.Field("time", &EventDef::time).Field("method", &EventDef::method).Field("argument", &EventDef::argument);
    }
};

struct StateDef {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    float speed = 1.0f;
    // Read straight into the runtime type, so tracks are checked but need no conversion.
    std::vector<BoneTrack> bones;
    std::vector<EventDef> events;
    static void Reflect(StructBuilder<StateDef>& b) {
        b.Field("name", &StateDef::name)
            .Field("length", &StateDef::length)
            .Field("loop", &StateDef::loop)
            .Field("speed", &StateDef::speed)
            .Field("bones", &StateDef::bones)
            .Field("events", &StateDef::events);
    }
};

struct ConditionDef {
    std::string parameter;
    // Used for bool parameters: a condition that names just the parameter asks for true.
    bool is = true;
    float greater = kNone;
    float less = kNone;
    static void Reflect(StructBuilder<ConditionDef>& b) {
        b.Field("parameter", &ConditionDef::parameter)
            .Field("is", &ConditionDef::is)
            .Field("greater", &ConditionDef::greater)
            .Field("less", &ConditionDef::less);
    }
};

struct TransitionDef {
    std::string from;
    std::string to;
    std::vector<ConditionDef> conditions;
    // NaN rather than the runtime's -1, so that a negative number written in the file can be
    // reported instead of passing for "no exit time".
    float exitTime = kNone;
    bool toSelf = false;
    static void Reflect(StructBuilder<TransitionDef>& b) {
        b.Field("from", &TransitionDef::from)
            .Field("to", &TransitionDef::to)
            .Field("conditions", &TransitionDef::conditions)
            .Field("exitTime", &TransitionDef::exitTime)
            .Field("toSelf", &TransitionDef::toSelf);
    }
};

struct ControllerDef {
    std::vector<ParameterDef> parameters;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    std::string defaultState;
    static void Reflect(StructBuilder<ControllerDef>& b) {
        b.Field("parameters", &ControllerDef::parameters)
            .Field("states", &ControllerDef::states)
            .Field("transitions", &ControllerDef::transitions)
            .Field("defaultState", &ControllerDef::defaultState);
    }
};

// Collects the outcome of the reflection stage: each error is passed on and remembered in
// `failed`. References to scene objects and other assets are refused, so a controller is complete
// as soon as it is parsed.
class ControllerLoadContext : public LoadContext {
public:
    explicit ControllerLoadContext(const ControllerErrorFn& error) : error_(error) {}
    void Error(const std::string& jsonPath, const std::string& message) override {
        failed = true;
        error_(jsonPath, message);
    }
    void DeferReference(void*, const ValueType*, const std::string&, const std::string& jsonPath) override {
        Error(jsonPath, "an animation controller cannot refer to scene objects");
    }
    std::shared_ptr<Asset> LoadAsset(const std::string&, const std::string&, const std::string& jsonPath) override {
        Error(jsonPath, "an animation controller cannot refer to other assets");
        return nullptr;
    }
    bool failed = false;

private:
    // Not owned; the callback must outlive the context.
    const ControllerErrorFn& error_;
};

// ---- checks and conversion -------------------------------------------------------------------

std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Second stage: fills `out` from the definitions. A failed check does not stop the work, so one
// run can report several problems; the caller must look at ok() before using the result.
class Builder {
public:
    Builder(const ControllerErrorFn& error, AnimatorController& out) : error_(error), out_(out) {}

    void Parameters(const std::vector<ParameterDef>& defs);
    void States(const std::vector<StateDef>& defs);
    void DefaultState(const std::string& name);
    void Transitions(const std::vector<TransitionDef>& defs);
    bool ok() const { return ok_; }

private:
    void Fail(const std::string& path, const std::string& message) {
        ok_ = false;
        error_(path, message);
    }
    int StateIndex(const std::string& name, const std::string& path);
    void Tracks(const std::vector<BoneTrack>& tracks, const std::string& path);
    template <class V>
    void Keys(const std::vector<AnimationKey<V>>& keys, const std::string& path);
    bool Condition(const ConditionDef& def, const std::string& path, AnimatorCondition& out);
    std::string StateNames() const;

    const ControllerErrorFn& error_;
    AnimatorController& out_;
    // Goes false at the first failure and is never set back.
    bool ok_ = true;
};

void Builder::Parameters(const std::vector<ParameterDef>& defs) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const ParameterDef& d = defs[i];
        std::string path = At("parameters", i);
        if (d.name.empty()) Fail(path + ".name", "a parameter needs a name");
        // `out_` holds just the earlier entries at this point, so a match is a true duplicate.
        // Nameless entries are skipped, or two of them would also be reported as sharing a name.
        if (!d.name.empty() && out_.FindParameter(d.name) >= 0)
            Fail(path + ".name", "a second parameter named \"" + d.name + "\"");
        AnimatorParameter p{d.name, d.type, 0.0f};
        const ScriptValue& v = d.defaultValue.value;
        // A missing default fits every type. A trigger matches neither of the other cases, so a
        // default given for it is refused.
        bool fits = v.isNull() || (d.type == AnimatorParameterType::Bool && v.isBool()) ||
                    (d.type == AnimatorParameterType::Float && v.isNumber());
        if (!fits)
            Fail(path + ".default", d.type == AnimatorParameterType::Trigger ? "a trigger has no default"
                                    : d.type == AnimatorParameterType::Bool  ? "expected true or false"
                                                                             : "expected a number");
        else if (!v.isNull())
            p.defaultValue = static_cast<float>(v.number());
        // Added even after a failure: indices stay equal to positions in the file, and conditions
        // naming this parameter do not cause follow-on errors.
        out_.parameters.push_back(std::move(p));
    }
}

template <class V>
void Builder::Keys(const std::vector<AnimationKey<V>>& keys, const std::string& path) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0) Fail(At(path, i) + ".time", "must be zero or more, found " + Num(keys[i].time));
        // Equal times are allowed and make the value jump: with keys at 0, 1, 1 and 2, sampling at
        // 1 starts from the later of the two.
        if (i > 0 && keys[i].time < keys[i - 1].time)
            Fail(At(path, i) + ".time",
                 "keys must be in time order (" + Num(keys[i].time) + " comes after " + Num(keys[i - 1].time) + ")");
    }
}

void Builder::Tracks(const std::vector<BoneTrack>& tracks, const std::string& path) {
    for (size_t i = 0; i < tracks.size(); ++i) {
        const BoneTrack& t = tracks[i];
        std::string p = At(path, i);
        if (!t.bone.empty() && t.bone.front() == '/')
            Fail(p + ".bone", "a bone path is relative to the animator's object, found \"" + t.bone + "\"");
        if (t.position.empty() && t.rotation.empty()) Fail(p, "a bone needs \"position\" or \"rotation\" keys");
        Keys(t.position, p + ".position");
        Keys(t.rotation, p + ".rotation");
    }
}

void Builder::States(const std::vector<StateDef>& defs) {
    if (defs.empty()) Fail("states", "an animation controller needs at least one state");
    for (size_t i = 0; i < defs.size(); ++i) {
        const StateDef& d = defs[i];
        std::string path = At("states", i);
        if (d.name.empty()) Fail(path + ".name", "a state needs a name");
        if (!d.name.empty() && out_.FindState(d.name) >= 0)
            Fail(path + ".name", "a second state named \"" + d.name + "\"");
        // Written as a negated comparison so that NaN fails too; `length < kShortestClip` would
        // let it through.
        if (!(d.length >= kShortestClip))
            Fail(path + ".length", "a clip lasts at least " + Num(kShortestClip) + " s, found " + Num(d.length));
        if (!(d.speed >= 0)) Fail(path + ".speed", "must be zero or more, found " + Num(d.speed));
        Tracks(d.bones, path + ".bones");
        AnimatorState s{d.name, d.length, d.loop, d.speed, d.bones, {}};
        for (size_t e = 0; e < d.events.size(); ++e) {
            const EventDef& ev = d.events[e];
            // Gives paths such as "states[0].events[1]", using the position in the file, since
            // sorting happens after the checks.
            std::string ep = At(path + ".events", e);
            if (ev.method.empty()) Fail(ep + ".method", "an event needs the name of the method it calls");
            if (!(ev.time >= 0 && ev.time <= d.length))
                Fail(ep + ".time",
                     "expected a time within the clip (0 to " + Num(d.length) + " s), found " + Num(ev.time));
            s.events.push_back({ev.time, ev.method, ev.argument.value});
        }
        // Events may be listed in any order, unlike keys. The stable sort keeps file order among
        // equal times: a at 0.5, b at 0.2, c at 0.5 become b, a, c.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        out_.states.push_back(std::move(s));
    }
}

std::string Builder::StateNames() const {
    std::string names;
    for (const AnimatorState& s : out_.states) names += (names.empty() ? "" : ", ") + s.name;
    return names;
}

// Returns -1 after reporting an unknown name. That equals kAnyState, but the failure also clears
// ok_, so a controller with such an index is never handed out.
int Builder::StateIndex(const std::string& name, const std::string& path) {
    int i = out_.FindState(name);
    if (i < 0)
        Fail(path,
             name.empty() ? "expected a state name" : "no state named \"" + name + "\" (states: " + StateNames() + ")");
    return i;
}

void Builder::DefaultState(const std::string& name) {
    // Without a name the index keeps its initial 0, the first state in the file.
    if (name.empty()) return;
    int i = StateIndex(name, "defaultState");
    if (i >= 0) out_.defaultState = i;
}

// Resolves one condition; the parameter's type, not the file, picks the mode. False means `out` is
// unusable and must be dropped. True can still follow a reported failure, so it does not stand for
// a valid condition.
bool Builder::Condition(const ConditionDef& def, const std::string& path, AnimatorCondition& out) {
    out.parameter = out_.FindParameter(def.parameter);
    if (out.parameter < 0) {
        Fail(path + ".parameter", "no parameter named \"" + def.parameter + "\"");
        return false;
    }
    bool hasGreater = !std::isnan(def.greater), hasLess = !std::isnan(def.less);
    switch (out_.parameters[static_cast<size_t>(out.parameter)].type) {
        case AnimatorParameterType::Bool:
            out.mode = def.is ? AnimatorCondition::Mode::IfTrue : AnimatorCondition::Mode::IfFalse;
            if (hasGreater || hasLess) Fail(path, "\"" + def.parameter + "\" is a bool: test it with \"is\"");
            break;
        case AnimatorParameterType::Trigger:
            out.mode = AnimatorCondition::Mode::Trigger;
            if (hasGreater || hasLess) Fail(path, "\"" + def.parameter + "\" is a trigger: it takes no value");
            break;
        case AnimatorParameterType::Float:
            // Equal flags mean both limits or neither were given. A range needs two conditions,
            // one with "greater" and one with "less".
            if (hasGreater == hasLess) {
                Fail(path, "\"" + def.parameter + "\" is a float: give one of \"greater\" or \"less\"");
                return false;
            }
            out.mode = hasGreater ? AnimatorCondition::Mode::Greater : AnimatorCondition::Mode::Less;
            out.threshold = hasGreater ? def.greater : def.less;
            break;
    }
    return true;
}

void Builder::Transitions(const std::vector<TransitionDef>& defs) {
    for (size_t i = 0; i < defs.size(); ++i) {
        const TransitionDef& d = defs[i];
        std::string path = At("transitions", i);
        AnimatorTransition t;
        // "any" is taken as the wildcard before the state lookup, and only here: in "to" it is
        // looked up like other names.
        t.from = d.from == "any" ? AnimatorTransition::kAnyState : StateIndex(d.from, path + ".from");
        t.to = StateIndex(d.to, path + ".to");
        t.toSelf = d.toSelf;
        // When absent, t.exitTime keeps its default of -1 and hasExitTime() stays false.
        if (!std::isnan(d.exitTime)) {
            if (d.exitTime < 0) Fail(path + ".exitTime", "must be zero or more, found " + Num(d.exitTime));
            t.exitTime = d.exitTime;
        }
        for (size_t c = 0; c < d.conditions.size(); ++c) {
            AnimatorCondition cond;
            if (Condition(d.conditions[c], At(path + ".conditions", c), cond)) t.conditions.push_back(cond);
        }
        // Tests the conditions as written, not those that resolved, so a transition whose
        // conditions were all rejected is not reported a second time as having none.
        if (d.conditions.empty() && !t.hasExitTime()) Fail(path, "a transition needs conditions or an exit time");
        out_.transitions.push_back(std::move(t));
    }
    // Transitions from any state are tried first, each group in file order.
    std::stable_partition(out_.transitions.begin(), out_.transitions.end(),
                          [](const AnimatorTransition& t) { return t.from == AnimatorTransition::kAnyState; });
}

template <class V, class Mix>
V Sample(const std::vector<AnimationKey<V>>& keys, float t, Mix mix) {
    // Finds the first key strictly after t. Needs sorted keys and at least one of them, as front()
    // is read even when the search finds nothing.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const AnimationKey<V>& k) { return time < k.time; });
    // Outside the keys the nearest end value is held, with no extrapolation.
    if (next == keys.begin()) return keys.front().value;
    if (next == keys.end()) return keys.back().value;
    const AnimationKey<V>& a = *(next - 1);
    // Positive for sorted keys, since `a` is at or before t and `next` is after it. With keys at 1
    // and 3, t = 1.5 gives a span of 2 and a weight of 0.25.
    float span = next->time - a.time;
    return mix(a.value, next->value, span > 0 ? (t - a.time) / span : 1.0f);
}

}  // namespace

void BoneTrack::Reflect(StructBuilder<BoneTrack>& b) {
    b.Field("bone", &BoneTrack::bone).Field("position", &BoneTrack::position).Field("rotation", &BoneTrack::rotation);
}

// Call only when the track has position keys; a track may carry rotation alone.
Vector3 BoneTrack::PositionAt(float t) const { return Sample(position, t, Vector3::Lerp); }
// Needs rotation keys. Angles are mixed before the conversion: halfway from 0 to 360 degrees is
// 180, whereas converting first would give two equal orientations and no turn.
Quaternion BoneTrack::RotationAt(float t) const { return Quaternion::Euler(Sample(rotation, t, Vector3::Lerp)); }

// Exact, case-sensitive match; the index returned is what transitions and defaultState store.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// A problem with the document as a whole is reported under an empty path, others under the path of
// the field.
std::shared_ptr<AnimatorController> ParseAnimatorController(const nlohmann::json& j, const ControllerErrorFn& error) {
    if (!j.is_object()) {
        error("", "expected an animation controller as a JSON object");
        return nullptr;
    }
    ControllerLoadContext ctx(error);
    ControllerDef def;
    const StructInfo& info = *ValueTypeFor<ControllerDef>()->structInfo;
    // Walks the file's keys rather than the known fields, so misspelt ones are reported, and
    // fields the file omits keep the defaults of ControllerDef.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Error(it.key(), "unknown field \"" + it.key() + "\"");
            continue;
        }
        f->type->load(f->access(&def), it.value(), ctx, it.key());
    }
    // Stops before the second stage, because fields that failed to load still hold defaults and
    // could draw misleading reports.
    if (ctx.failed) return nullptr;
    auto controller = std::make_shared<AnimatorController>();
    Builder build(error, *controller);
    // This order matters: conditions look up parameters, while the default state and the
    // transitions look up states.
    build.Parameters(def.parameters);
    build.States(def.states);
    build.DefaultState(def.defaultState);
    build.Transitions(def.transitions);
    return build.ok() ? controller : nullptr;
}

std::shared_ptr<Asset> LoadAnimationAsset(const AssetRequest& request) {
    // Absent data gives null without a call to request.error.
    if (!request.data) return nullptr;
    return ParseAnimatorController(*request.data, request.error);
}

}  // namespace platform
