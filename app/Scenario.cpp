/*
 * Loads a JSON script of timed steps and plays it against the running scene. Load checks the
 * script's shape before anything runs and reports a mistake with its path; the code that runs the
 * steps relies on those checks. RunDue advances the clock by one frame a call, lets a deployed
 * Placement act, then hands the due steps to Run, which chooses the handler by StepKind. Selectors
 * are resolved when a step runs, so they see the scene as it is then. Outcomes are counted in
 * passed_ and failed_, and a failed step does not stop the run.
 */
#include "app/Scenario.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "app/Options.h"
#include "app/ScriptPath.h"
#include "platform/content/ContentPath.h"
#include "platform/input/Input.h"
#include "platform/runtime/Debug.h"
#include "platform/scene/ContentDatabase.h"
#include "platform/scene/Scene.h"

namespace roadhold {

using nlohmann::json;
using namespace platform;

namespace {

// The latest a step may run: a day and some of game time, past the longest soak, so that a step
// at 1e7 s cannot keep a run going for weeks.
constexpr double kMaxScriptSeconds = 100000;
constexpr int kMaxScriptFrame = 6000000;  // as long at 60 frames a second
// How far from the field's centre a script may place anything; the field is some 150 units
// across, and numbers near a float's limit break the physics.
constexpr double kMaxScriptCoordinate = 10000;

// The order matters when a step has more than one of these keys: StepKind takes the first in this
// list, so a step with both "call" and "expect" is a call. A new kind needs an entry here, its
// checks in Load and a branch in Run.
const char* kStepKinds[] = {"call",      "set",         "pointer", "touch", "key",   "expect",
                            "expectLog", "expectNoLog", "dump",    "spawn", "deploy"};

std::string StepKind(const json& s) {
    for (const char* k : kStepKinds)
        if (s.contains(k)) return k;
    // Load refuses a step without a kind, so Run can count on getting one.
    return {};
}

// A JSON value as a script value; {"ref": SELECTOR} names an object or component.
ScriptValue ToValue(const json& j) {
    if (j.is_boolean()) return ScriptValue(j.get<bool>());
    if (j.is_number()) return ScriptValue(j.get<double>());
    if (j.is_string()) return ScriptValue(j.get<std::string>());
    // Only the first element's type is looked at, here and for colours; Load has already made sure
    // that the others are numbers too.
    if (j.is_array() && j.size() == 3 && j[0].is_number())
        return ScriptValue(Vector3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()});
    if (j.is_array() && j.size() == 4 && j[0].is_number())
        return ScriptValue(Color{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()});
    if (j.is_object() && j.contains("ref") && j["ref"].is_string()) {
        Cursor c = Resolve(j["ref"].get<std::string>());
        // A reference field gives the object it points at, so that Equal can compare objects by
        // identity. Other selectors give whatever Read returns.
        if (c.kind == Cursor::Kind::Value && c.type->kind == ValueKind::Reference)
            return ScriptValue(c.type->referent(c.storage));
        return c.Read();
    }
    return {};
}

bool Equal(const ScriptValue& found, const ScriptValue& want) {
    if (found.isNumber() && want.isNumber())
        return static_cast<float>(found.number()) == static_cast<float>(want.number());
    if (found.isBool() && want.isBool()) return found.boolean() == want.boolean();
    if (found.isString() && want.isString()) return found.string() == want.string();
    // A null matches only another null; without this line a null on one side would go on to the
    // comparison by text.
    if (found.isNull() || want.isNull()) return found.isNull() && want.isNull();
    if (found.isObject() && want.isObject()) return found.object() == want.object();
    // Vectors, colours and pairs of different kinds end up here and are matched by their printed
    // form.
    return found.ToString() == want.ToString();
}

// Gives infinity for a pair that has no distance, such as a number and a string, so that "near"
// fails for it at any finite tolerance.
double Distance(const ScriptValue& a, const ScriptValue& b) {
    if (a.isNumber() && b.isNumber()) return std::fabs(a.number() - b.number());
    auto* va = std::get_if<Vector3>(&a.v);
    auto* vb = std::get_if<Vector3>(&b.v);
    if (va && vb) return Vector3::Distance(*va, *vb);
    return INFINITY;
}

// A coordinate left out counts as 0.
Vector2 Point(const json& s) { return {s.value("x", 0.0f), s.value("y", 0.0f)}; }

bool IsVector3(const json& j) {
    return j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number();
}

// Call it only on an array known to hold numbers, as get<double> throws on anything else. The test
// is written as "not within", which would refuse a NaN too. 10000 passes, 10000.5 does not.
std::string CoordinateProblem(const json& vector) {
    for (const json& e : vector)
        if (!(std::fabs(e.get<double>()) <= kMaxScriptCoordinate))
            return "expected numbers from -10000 to 10000, not " + e.dump();
    return {};
}

// The fields of a script a recorder or a device run adds; an error, empty if the field is fine.
std::string ReadRunField(Scenario& s, const std::string& k, const json& v) {
    if (k == "frameTimes") {
        if (!v.is_array() || v.empty()) return "expected a list of frame times";
        for (size_t i = 0; i < v.size(); ++i) {
            // A recorded frame time may be 0, and is not held to the range that "frameTime" has to
            // keep.
            if (!v[i].is_number() || v[i].get<double>() < 0)
                return "[" + std::to_string(i) + "]: expected seconds >= 0";
            s.frameTimes.push_back(v[i].get<double>());
        }
        return {};
    }
    // Only "platform" gets this far, since Load calls this function for no other key but the two.
    if (!v.is_string() || (v.get<std::string>() != "android" && v.get<std::string>() != "desktop"))
        return "expected \"android\" or \"desktop\"";
    s.platform = v.get<std::string>();
    return {};
}

// Checks the parts of a step that the newer step kinds and key states add.
std::string CheckStepExtras(const std::string& kind, const json& st) {
    if (kind == "expectNoLog" && !st[kind].is_string()) return kind + ": expected a string";
    if (kind == "spawn") {
        if (!st[kind].is_string()) return "spawn: expected a prefab name";
        if (!st.contains("name") || !st["name"].is_string() || st["name"].get<std::string>().empty())
            return "\"spawn\" needs a \"name\" for the clone";
        if (st.contains("position") && !IsVector3(st["position"])) return "position: expected [x, y, z]";
        if (st.contains("position"))
            if (std::string far = CoordinateProblem(st["position"]); !far.empty()) return "position: " + far;
    }
    if (kind == "key" && st.contains("state") && !(st["state"] == "down" || st["state"] == "up"))
        return "state: expected \"down\" or \"up\"";
    return {};
}

// Tells whether get<int> would keep the value. The unsigned case comes first because the library
// counts unsigned numbers as integers too: 18446744073709551615 read as a signed 64-bit number
// would become -1 and pass. A number written as 3.0 is a float and is refused.
bool IsInt(const json& j) {
    if (j.is_number_unsigned()) return j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
    return j.is_number_integer() && j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
}

// What is wrong with a JSON value given where a script value belongs, empty if nothing: the
// steps run later, when a value of the wrong shape could no longer be reported as the script's.
std::string ValueProblem(const json& j) {
    if (j.is_boolean() || j.is_number() || j.is_string()) return {};
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return "expected a vector of 3 or a colour of 4 numbers";
        for (const json& e : j)
            if (!e.is_number()) return "expected a vector of 3 or a colour of 4 numbers";
        // Colours go through the coordinate limit as well; their usual 0 to 1 lies far inside it.
        return CoordinateProblem(j);
    }
    // Only the form is checked: the selector may name something that does not exist until the step
    // runs.
    if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) return {};
    return "expected a number, true/false, text, a vector, a colour or {\"ref\": SELECTOR}";
}

}  // namespace

// Stops at the first problem and returns nullptr with `error` set; a Scenario comes out only when
// the whole script has passed.
std::unique_ptr<Scenario> Scenario::Load(const std::string& file, std::string& error) {
    std::string problem;
    auto text = ReadTextFile(file, &problem);
    if (!text) {
        error = file + ": cannot read the script (" + problem + ")";
        return nullptr;
    }
    json j;
    if (!ParseJson(*text, j, error)) {
        error = file + ": " + error;
        return nullptr;
    }
    if (!j.is_object()) {
        error = file + ": not a JSON object";
        return nullptr;
    }
    auto s = std::make_unique<Scenario>();
    s->file_ = file;
    // Returns nullptr itself, so that a check can set the error and leave Load in one statement.
    // The path names the place in the script, such as steps[3].at.
    auto bad = [&](const std::string& path, const std::string& what) {
        error = file + ": " + path + ": " + what;
        return nullptr;
    };
    // An unknown field at the top level is an error, so that a misspelt name is not silently
    // ignored. Unknown keys inside a step are not looked for.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k == "startScene") {
            if (!IsInt(*it)) return bad(k, "expected a scene index");
            s->startScene = it->get<int>();
        } else if (k == "frameTime") {
            if (!it->is_number() || !(it->get<double>() >= kMinFrameTime && it->get<double>() <= kMaxFrameTime))
                return bad(k, std::string("expected ") + kFrameTimeRange);
            s->frameTime = it->get<double>();
        } else if (k == "seed") {
            // The unsigned test already leaves out negative numbers and fractions, so only the
            // upper bound remains to be checked.
            if (!it->is_number_unsigned() || it->get<std::uint64_t>() > UINT_MAX)
                return bad(k, "expected a whole number from 0 to 4294967295");
            s->seed = it->get<unsigned>();
        } else if (k == "prefs") {
            if (!it->is_object()) return bad(k, "expected an object of store keys");
            for (auto p = it->begin(); p != it->end(); ++p)
                if (!IsInt(*p)) return bad(k + "." + p.key(), "store values are 32-bit whole numbers");
            s->prefs = *it;
        } else if (k == "frameTimes" || k == "platform") {
            std::string problem = ReadRunField(*s, k, *it);
            if (!problem.empty()) return bad(k, problem);
        } else if (k != "steps") {
            return bad(k, "unknown script field");
        }
    }
    if (!j.contains("steps") || !j["steps"].is_array()) return bad("steps", "expected a list of steps");
    const json& steps = j["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const json& st = steps[i];
        std::string path = "steps[" + std::to_string(i) + "]";
        if (!st.is_object()) return bad(path, "expected an object");
        Step step{st, i, std::nullopt, std::nullopt};
        // With both keys present "at" wins and "frame" is not even checked. Exactly one of the two
        // is set afterwards, and Due relies on that when it reads `at` without asking.
        if (st.contains("at")) {
            if (!st["at"].is_number() || !(st["at"].get<double>() >= 0 && st["at"].get<double>() <= kMaxScriptSeconds))
                return bad(path + ".at", "expected seconds from 0 to 100000");
            step.at = st["at"].get<double>();
        } else if (st.contains("frame")) {
            if (!IsInt(st["frame"]) || st["frame"].get<int>() < 0 || st["frame"].get<int>() > kMaxScriptFrame)
                return bad(path + ".frame", "expected a frame number from 0 to 6000000");
            step.frame = st["frame"].get<int>();
        } else {
            return bad(path, "a step needs \"at\" or \"frame\"");
        }
        std::string kind = StepKind(st);
        if (kind.empty())
            return bad(path,
                       "a step needs one of call, set, pointer, touch, key, expect, expectLog, expectNoLog, "
                       "dump, spawn, deploy");
        if (std::string extra = CheckStepExtras(kind, st); !extra.empty()) return bad(path, extra);
        if (kind == "deploy") {
            if (st["deploy"] != "hand") return bad(path + ".deploy", "expected \"hand\"");
            // The "until" is scenario time like "at", not a length: a deploy at 30 with "until" 90
            // plays for 60 seconds.
            if (!st.contains("until") || !st["until"].is_number() ||
                !(st["until"].get<double>() >= 0 && st["until"].get<double>() <= kMaxScriptSeconds))
                return bad(path, "\"deploy\" needs \"until\" seconds from 0 to 100000");
            if (st.contains("every") && (!st["every"].is_number() || !(st["every"].get<double>() >= 0.01 &&
                                                                       st["every"].get<double>() <= kMaxScriptSeconds)))
                return bad(path + ".every", "expected seconds from 0.01 to 100000");
        }
        if ((kind == "call" || kind == "set" || kind == "expect" || kind == "dump" || kind == "expectLog") &&
            !st[kind].is_string())
            return bad(path + "." + kind, "expected a string");
        if (kind == "set" && !st.contains("value")) return bad(path, "\"set\" needs a \"value\"");
        // TimeSettingProblem gets selector and number together, so a value it objects to stops the
        // load instead of turning up in the middle of a run.
        if (kind == "set" && st["value"].is_number())
            if (std::string problem = TimeSettingProblem(st["set"].get<std::string>(), st["value"].get<double>());
                !problem.empty())
                return bad(path + ".value", problem);
        if (kind == "expect" && !(st.contains("equals") || st.contains("near") || st.contains("contains") ||
                                  st.contains("greater") || st.contains("less")))
            return bad(path, "\"expect\" needs equals, near, contains, greater or less");
        // Expect reads "tolerance" without asking whether it is there, so its absence has to be
        // caught here.
        if (kind == "expect" && st.contains("near") && !st.contains("tolerance"))
            return bad(path, "\"near\" needs a \"tolerance\"");
        if (kind == "pointer" || kind == "touch") {
            std::string a = st[kind].is_string() ? st[kind].get<std::string>() : "";
            if (a != "down" && a != "move" && a != "up")
                return bad(path + "." + kind, "expected \"down\", \"move\" or \"up\"");
            for (const char* axis : {"x", "y"})
                if (st.contains(axis) && !st[axis].is_number()) return bad(path + "." + axis, "expected a number");
            if (st.contains("id") && !IsInt(st["id"])) return bad(path + ".id", "expected a whole number");
        }
        if (kind == "key" && !st["key"].is_string()) return bad(path + ".key", "expected a key name");
        // These fields are checked whatever the step's kind, so a malformed "value" is refused
        // even on a step that would not use it.
        for (const char* field : {"value", "arg", "equals", "near"})
            if (st.contains(field))
                if (std::string problem = ValueProblem(st[field]); !problem.empty())
                    return bad(path + "." + field, problem);
        if (st.contains("args")) {
            if (!st["args"].is_array()) return bad(path + ".args", "expected a list of arguments");
            for (size_t a = 0; a < st["args"].size(); ++a)
                if (std::string problem = ValueProblem(st["args"][a]); !problem.empty())
                    return bad(path + ".args[" + std::to_string(a) + "]", problem);
        }
        for (const char* field : {"greater", "less", "tolerance"})
            if (st.contains(field) && !st[field].is_number()) return bad(path + "." + field, "expected a number");
        // Steps keep the order of the file, and `i` stays with each one as the number printed when
        // it fails.
        s->steps_.push_back(std::move(step));
    }
    return s;
}

// Gives the recorded time for a frame the recording covers and `fallback` for one outside it.
double Scenario::FrameTime(int frameIndex, double fallback) const {
    if (frameIndex >= 0 && static_cast<size_t>(frameIndex) < frameTimes.size()) return frameTimes[frameIndex];
    return fallback;
}

// Unscaled seconds before frame `frameIndex`: summed from the recorded times when there are any.
double Scenario::StartOf(int frameIndex, double frameTime) const {
    if (frameTimes.empty()) return frameIndex * frameTime;
    // Fills the cache up to the frame asked for, each start being the one before plus that frame's
    // length. With recorded times 0.02 and 0.03 and a frameTime of 0.1 the starts are 0, 0.02,
    // 0.05 and 0.15. Entries are kept, so frameTime has to stay the same from call to call, and
    // frameIndex must be 0 or more.
    while (static_cast<int>(starts_.size()) <= frameIndex) {
        size_t i = starts_.size();
        starts_.push_back(i == 0 ? 0.0 : starts_[i - 1] + FrameTime(static_cast<int>(i) - 1, frameTime));
    }
    return starts_[static_cast<size_t>(frameIndex)];
}

bool Scenario::Due(const Step& s, int frameIndex, double now) const {
    // Not an equality test, so a step whose frame was passed over still runs, only later.
    if (s.frame) return frameIndex >= *s.frame;
    // The margin absorbs rounding: ten recorded frames of 0.1 s add up to 0.9999999999999999, and
    // a step at 1 would otherwise wait one more frame.
    return *s.at <= now + 1e-9;
}

// Call it once for each frame and in order, because clock_ grows by frameTime at every call,
// whichever clock is in use.
void Scenario::RunDue(int frameIndex, double frameTime) {
    // Taken before clock_ is advanced, so that `now` is the time at which this frame starts.
    double now = liveClock ? clock_ : StartOf(frameIndex, frameTime);
    clock_ += frameTime;
    // Comes before the steps, so a Placement made by a "deploy" below gets its first Frame at the
    // next call.
    if (placement_) placement_->Frame(now);
    // The whole list is scanned each time, so steps need not be sorted by time. Those due in the
    // same frame run in file order, even if a later one has the smaller "at".
    for (Step& s : steps_) {
        if (s.done || !Due(s, frameIndex, now)) continue;
        // Marked before it runs, so a step is tried once and not again after a failure.
        s.done = true;
        ++next_;
        Run(s, now);
    }
}

// Ends the taps that PressKey began. A key put down with "state" is not in this list and stays
// down until a step with "up" releases it.
void Scenario::ReleaseKeys() {
    for (const std::string& k : pressedKeys_) Input::KeyUp(k);
    pressedKeys_.clear();
}

// Counts and prints the failure and returns to the run. The step number starts at 0, like the
// paths in Load's messages.
void Scenario::Fail(const Step& s, double now, const std::string& what) {
    ++failed_;
    std::fprintf(stderr, "%s: step %zu (at %.3f s): %s\n", file_.c_str(), s.index, now, what.c_str());
}

void Scenario::Run(const Step& s, double now) {
    const json& d = s.data;
    std::string kind = StepKind(d);
    if (kind == "call") return Call(s, now);
    if (kind == "expect") return Expect(s, now);
    if (kind == "deploy") {
        // A later "deploy" replaces the Placement of an earlier one. Plays are 2 seconds apart
        // unless "every" says otherwise.
        placement_ = std::make_unique<Placement>(d.value("every", 2.0), d["until"].get<double>());
        return;
    }
    if (kind == "set") {
        // A "set" that works adds nothing to passed_; only its error is counted, as a failure.
        std::string err = Assign(d["set"].get<std::string>(), ToValue(d["value"]));
        if (!err.empty()) Fail(s, now, "set " + d["set"].get<std::string>() + ": " + err);
        return;
    }
    if (kind == "expectLog") {
        std::string text = d["expectLog"].get<std::string>();
        if (Debug::Contains(text))
            ++passed_;
        else
            Fail(s, now, "expected the log to contain \"" + text + "\"");
        return;
    }
    if (kind == "expectNoLog") {
        std::string text = d["expectNoLog"].get<std::string>();
        if (!Debug::Contains(text))
            ++passed_;
        else
            Fail(s, now, "expected the log not to contain \"" + text + "\"");
        return;
    }
    if (kind == "spawn") return Spawn(s, now);
    if (kind == "dump") {
        std::string sel = d["dump"].get<std::string>();
        Cursor c = Resolve(sel);
        // Dumps go to stdout and failures to stderr. A selector that resolves to nothing prints
        // its problem here and is not counted as failed.
        std::printf("dump %s:\n%s", sel.c_str(),
                    c.kind == Cursor::Kind::None ? (c.problem + "\n").c_str() : Dump(c).c_str());
        return;
    }
    // Only pointer, touch and key steps get this far, and Load has made sure that their values are
    // strings.
    std::string action = d[kind].get<std::string>();
    if (kind == "pointer") {
        // The move comes before the press, so that the button goes down at the step's own point.
        // An "up" ignores x and y and releases wherever the pointer is.
        if (action != "up") Input::MouseMove(Point(d));
        if (action == "down") Input::MouseButton(0, true);
        if (action == "up") Input::MouseButton(0, false);
    } else if (kind == "touch") {
        int id = d.value("id", 0);
        if (action == "down") Input::TouchDown(id, Point(d));
        if (action == "move") Input::TouchMove(id, Point(d));
        if (action == "up") Input::TouchUp(id);
    } else if (kind == "key") {
        PressKey(d);
    }
}

// A key with a "state" goes down or up as a recorded session did; without one it is tapped.
void Scenario::PressKey(const json& d) {
    std::string key = d["key"].get<std::string>();
    std::string state = d.value("state", "");
    if (state == "up") return Input::KeyUp(key);
    Input::KeyDown(key);
    if (state.empty()) pressedKeys_.push_back(key);
}

void Scenario::Spawn(const Step& s, double now) {
    const json& d = s.data;
    std::string prefab = d["spawn"].get<std::string>();
    ContentDatabase* db = ContentDatabase::active();
    GameObject* original = db ? db->Prefab(prefab) : nullptr;
    if (!original) return Fail(s, now, "spawn " + prefab + ": no such prefab");
    Scene* scene = Scene::active();
    if (!scene) return Fail(s, now, "spawn " + prefab + ": no active scene");
    // std::get throws on anything but a Vector3, which is why Load lets only three numbers through
    // as a position. Without one the clone is placed at a default Vector3.
    Vector3 at = d.contains("position") ? std::get<Vector3>(ToValue(d["position"]).v) : Vector3{};
    GameObject* clone = scene->Instantiate(*original, at, Quaternion::identity());
    clone->SetName(d["name"].get<std::string>());
}

void Scenario::Call(const Step& s, double now) {
    std::string sel = s.data["call"].get<std::string>();
    // The last dot parts the method from the selector, since a selector may have dots of its own:
    // "A.B.Run" is the method Run on "A.B".
    size_t dot = sel.rfind('.');
    if (dot == std::string::npos) return Fail(s, now, "call " + sel + ": expected Selector.Method");
    std::string method = sel.substr(dot + 1);
    Cursor target = Resolve(sel.substr(0, dot));
    // A field that holds a reference stands for the object it points at, so the cursor is moved
    // onto that object. The cast sets the right kind, because the branches below downcast by kind
    // alone. An empty reference stays a value and fails there.
    if (target.kind == Cursor::Kind::Value && target.type->kind == ValueKind::Reference &&
        target.type->referent(target.storage)) {
        Object* o = target.type->referent(target.storage);
        target.kind = dynamic_cast<GameObject*>(o) ? Cursor::Kind::GameObject : Cursor::Kind::Component;
        target.object = o;
    }
    std::vector<Component*> candidates;
    if (target.kind == Cursor::Kind::Component) {
        candidates.push_back(static_cast<Component*>(target.object));
    } else if (target.kind == Cursor::Kind::GameObject) {
        // On a game object the components are tried in order, and the first whose type has the
        // method gets the call; the others are left alone.
        for (const auto& c : static_cast<GameObject*>(target.object)->components()) candidates.push_back(c.get());
    } else {
        return Fail(s, now, "call " + sel + ": " + (target.problem.empty() ? "not a component" : target.problem));
    }
    std::vector<ScriptValue> args;
    if (s.data.contains("arg")) args.push_back(ToValue(s.data["arg"]));
    if (s.data.contains("args") && s.data["args"].is_array())
        for (const json& a : s.data["args"]) args.push_back(ToValue(a));
    for (Component* c : candidates) {
        const MethodInfo* m = c->typeInfo() ? c->typeInfo()->FindMethod(method) : nullptr;
        if (!m) continue;
        // Too many arguments fail the step at once, without trying the candidates after this one.
        // Too few are passed on to the call as they are.
        if (args.size() > m->params.size())
            return Fail(s, now, "call " + sel + ": takes " + std::to_string(m->params.size()) + " argument(s)");
        // All arguments are checked before the call, so a bad number in the second one does not
        // leave the method half fed.
        for (size_t a = 0; a < args.size(); ++a)
            if (std::string problem = NumberProblem(*m->params[a], args[a]); !problem.empty())
                return Fail(s, now, "call " + sel + ": argument " + std::to_string(a + 1) + ": " + problem);
        m->call(c, args);
        return;
    }
    Fail(s, now, "call " + sel + ": no method " + method);
}

void Scenario::Expect(const Step& s, double now) {
    const json& d = s.data;
    std::string sel = d["expect"].get<std::string>();
    Cursor c = Resolve(sel);
    if (c.kind == Cursor::Kind::None)
        return Fail(s, now, "expected " + sel + ", but it resolves to nothing: " + c.problem);
    ScriptValue found = c.Read();
    // The comparisons below end here, and each adds one to either passed_ or failed_.
    auto report = [&](bool ok, const std::string& op, const json& want) {
        if (ok)
            ++passed_;
        else
            Fail(s, now, "expected " + sel + " " + op + " " + want.dump() + ", found " + found.ToString());
    };
    // Only the first operator present is tested, in the order of these branches: a step with both
    // "greater" and "less" checks "greater" alone, so a range takes two steps.
    if (d.contains("equals")) return report(Equal(found, ToValue(d["equals"])), "equals", d["equals"]);
    if (d.contains("near")) {
        double tol = d["tolerance"].is_number() ? d["tolerance"].get<double>() : 0.0;
        // The limit itself still passes: 5.5 is near 5 with a tolerance of 0.5.
        return report(Distance(found, ToValue(d["near"])) <= tol, "near (±" + std::to_string(tol) + ")", d["near"]);
    }
    if (d.contains("contains")) {
        // A wanted value that is not a string is searched for by its JSON text, so 5 looks for
        // "5". The value found has to be a string itself, or the step fails.
        std::string want = d["contains"].is_string() ? d["contains"].get<std::string>() : d["contains"].dump();
        return report(found.isString() && found.string().find(want) != std::string::npos, "contains", d["contains"]);
    }
    // The comparison is strict, here and for "less", and a found value that is not a number fails
    // without being converted.
    if (d.contains("greater"))
        return report(found.isNumber() && found.number() > ToValue(d["greater"]).number(), "greater than",
                      d["greater"]);
    if (d.contains("less"))
        return report(found.isNumber() && found.number() < ToValue(d["less"]).number(), "less than", d["less"]);
}

}  // namespace roadhold
