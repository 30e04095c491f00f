/*
 * Turns selector text into a Cursor that points at a scene object, a stored field or a computed
 * value, and reads, writes or dumps what it finds. Resolve offers the text to ResolveService
 * first; otherwise Start consumes the head, Tokenize splits the rest and Step applies one token at
 * a time, following references on the way. Failure travels as data: a Cursor of kind None with a
 * problem text, or a non-empty string from Assign. Cursors hold raw pointers into live objects and
 * own none of them, so use one before the scene changes.
 */
#include "app/ScriptPath.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/ServiceSelectors.h"
#include "platform/math/Saturating.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Prefs.h"

namespace roadhold {

using namespace platform;

namespace {

// One step after the head of a selector. The text leaves out the punctuation; for an Index it
// keeps the digits for error messages, while index holds their numeric value.
struct Token {
    enum class Kind { Field, Type, Index } kind;
    std::string text;
    size_t index = 0;
};

// Splits ".a:B[2].c" into tokens; false on a malformed selector.
bool Tokenize(const std::string& s, size_t pos, std::vector<Token>& out) {
    // Each pass must start on a delimiter. ".a:B[2].c" gives Field a, Type B, Index 2, Field c; an
    // empty rest gives no tokens and succeeds.
    while (pos < s.size()) {
        char c = s[pos];
        if (c == '.' || c == ':') {
            size_t end = s.find_first_of(".:[", pos + 1);
            std::string name = s.substr(pos + 1, end == std::string::npos ? std::string::npos : end - pos - 1);
            // Refuses a doubled or trailing delimiter, as in "a..b" or "a.".
            if (name.empty()) return false;
            out.push_back({c == '.' ? Token::Kind::Field : Token::Kind::Type, name});
            pos = end == std::string::npos ? s.size() : end;
        } else if (c == '[') {
            size_t end = s.find(']', pos);
            if (end == std::string::npos) return false;
            std::string digits = s.substr(pos + 1, end - pos - 1);
            if (digits.empty() || !std::all_of(digits.begin(), digits.end(), ::isdigit)) return false;
            out.push_back({Token::Kind::Index, digits, std::stoul(digits)});
            // Moves past the bracket, so another index or a field may follow directly, as in
            // "[1][0].x".
            pos = end + 1;
        } else {
            return false;
        }
    }
    return true;
}

// Leaves kind at None, the mark that later code tests for a failed lookup.
Cursor Fail(std::string why) {
    Cursor c;
    c.problem = std::move(why);
    return c;
}

// Sets kind from the real dynamic type, because later code picks its static_cast on object from
// kind alone. A null pointer fails both casts and ends as a problem.
Cursor OfObject(Object* o) {
    Cursor c;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        c.kind = Cursor::Kind::GameObject;
        c.object = go;
    } else if (auto* comp = dynamic_cast<Component*>(o)) {
        c.kind = Cursor::Kind::Component;
        c.object = comp;
    } else {
        c.problem = "null reference";
    }
    return c;
}

// Wraps a copy of a value. It has no storage address, which is why Assign refuses a selector that
// ends on one.
Cursor Scalar(ScriptValue v) {
    Cursor c;
    c.kind = Cursor::Kind::Scalar;
    c.scalar = std::move(v);
    return c;
}

// Built-in names are tried before children, so a child called "tag" is hidden by the tag property
// here and needs an absolute path instead.
Cursor ObjectField(GameObject& go, const std::string& name) {
    if (name == "activeSelf") return Scalar(go.activeSelf());
    if (name == "activeInHierarchy") return Scalar(go.activeInHierarchy());
    if (name == "tag") return Scalar(go.tag());
    if (name == "name") return Scalar(go.name());
    if (name == "layer") return Scalar(go.layer());
    if (name == "position") return Scalar(go.transform()->position());
    if (name == "transform") return OfObject(go.transform());
    if (Transform* child = go.transform()->Find(name)) return OfObject(child->gameObject());
    return Fail("object " + go.name() + " has no field or child \"" + name + "\"");
}

Cursor ComponentField(Component& comp, const std::string& name) {
    // A Transform answers these names from its accessors, before the reflected fields are
    // searched. Names it does not know fall through to the general lookup below.
    if (auto* t = dynamic_cast<Transform*>(&comp)) {
        if (name == "position") return Scalar(t->position());
        if (name == "rotation" || name == "eulerAngles") return Scalar(t->eulerAngles());
        if (name == "lossyScale") return Scalar(t->lossyScale());
        if (name == "parent") return t->parent() ? OfObject(t->parent()) : Fail("no parent");
        if (name == "childCount") return Scalar(t->childCount());
    }
    if (name == "gameObject") return OfObject(comp.gameObject());
    if (name == "transform") return OfObject(comp.transform());
    if (name == "isActiveAndEnabled") return Scalar(comp.isActiveAndEnabled());
    const TypeInfo* type = comp.typeInfo();
    const FieldInfo* f = type ? type->FindField(name) : nullptr;
    if (!f) {
        // Object-level names are reachable from a component too (EnemySpawner.activeSelf).
        Cursor viaObject = ObjectField(*comp.gameObject(), name);
        if (viaObject.kind != Cursor::Kind::None) return viaObject;
        return Fail((type ? type->name : std::string("component")) + " has no field \"" + name + "\"");
    }
    // Keeps the field and its owner beside the address, since WriteField needs both to call a
    // setter.
    Cursor c;
    c.kind = Cursor::Kind::Value;
    c.storage = f->access(&comp);
    c.type = f->type;
    c.field = f;
    c.owner = &comp;
    return c;
}

// Steps into a stored value. Type tokens are handled in Step before this is called, so what is not
// an Index here is a Field.
Cursor ValueMember(const Cursor& v, const Token& t) {
    const ValueType& type = *v.type;
    if (t.kind == Token::Kind::Index) {
        if (type.kind != ValueKind::List) return Fail("[" + t.text + "] on a value that is not a list");
        size_t n = type.size(v.storage);
        // Valid indices run from 0 to n - 1; a list of 3 refuses [3], and an empty list refuses
        // every index.
        if (t.index >= n) return Fail("index " + t.text + " out of range (list has " + std::to_string(n) + ")");
        Cursor c;
        c.kind = Cursor::Kind::Value;
        c.storage = type.at(v.storage, t.index);
        c.type = type.element;
        return c;
    }
    if (type.kind == ValueKind::List && t.text == "count") return Scalar(static_cast<int>(type.size(v.storage)));
    if (type.kind == ValueKind::Struct) {
        const FieldInfo* f = type.structInfo->FindField(t.text);
        if (!f) return Fail("no field \"" + t.text + "\" in the record");
        // The member's address lies inside the record, so it can be written. No owner is set, so
        // WriteField stores it directly even if the field has a setter.
        Cursor c;
        c.kind = Cursor::Kind::Value;
        c.storage = f->access(v.storage);
        c.type = f->type;
        c.field = f;
        return c;
    }
    if (type.kind == ValueKind::Vector3 || type.kind == ValueKind::Vector2 || type.kind == ValueKind::Color) {
        // Works on a copy of the whole value, so x or r can be read on its own but not assigned.
        ScriptValue s = type.get(v.storage);
        if (auto* x = std::get_if<Vector3>(&s.v)) {
            if (t.text == "x") return Scalar(x->x);
            if (t.text == "y") return Scalar(x->y);
            if (t.text == "z") return Scalar(x->z);
        }
        if (auto* x = std::get_if<Color>(&s.v)) {
            if (t.text == "r") return Scalar(x->r);
            if (t.text == "g") return Scalar(x->g);
            if (t.text == "b") return Scalar(x->b);
            if (t.text == "a") return Scalar(x->a);
        }
    }
    return Fail("cannot read \"" + t.text + "\" of a " + type.name);
}

// Index tokens need no test of their own: their text is digits, matches no component name and ends
// in the failure below.
Cursor ScalarMember(const ScriptValue& s, const Token& t) {
    if (auto* x = std::get_if<Vector3>(&s.v)) {
        if (t.text == "x") return Scalar(x->x);
        if (t.text == "y") return Scalar(x->y);
        if (t.text == "z") return Scalar(x->z);
    }
    return Fail("cannot read \"" + t.text + "\" of " + s.ToString());
}

// A reference value is followed to what it points at before the next step.
Cursor Deref(const Cursor& c) {
    // Only one level is followed per call. Values that are not references come back unchanged, so
    // callers can apply this to any cursor.
    if (c.kind == Cursor::Kind::Value && c.type->kind == ValueKind::Reference) {
        Object* o = c.type->referent(c.storage);
        return o ? OfObject(o) : Fail("the reference is null");
    }
    if (c.kind == Cursor::Kind::Scalar && c.scalar.isObject() && c.scalar.object()) return OfObject(c.scalar.object());
    return c;
}

Cursor Step(const Cursor& from, const Token& t) {
    Cursor c = (t.kind == Token::Kind::Field && t.text == "count") ? from : Deref(from);
    // A type step works from an object or from any component on it, so ":B" after a component
    // looks for a sibling on the same GameObject.
    if (t.kind == Token::Kind::Type) {
        const TypeInfo* type = TypeRegistry::Instance().Find(t.text);
        if (!type) return Fail("unknown component type \"" + t.text + "\"");
        GameObject* go = c.kind == Cursor::Kind::GameObject  ? static_cast<GameObject*>(c.object)
                         : c.kind == Cursor::Kind::Component ? static_cast<Component*>(c.object)->gameObject()
                                                             : nullptr;
        if (!go) return Fail(":" + t.text + " needs an object");
        Component* comp = go->GetComponent(*type);
        return comp ? OfObject(comp) : Fail("object " + go->name() + " has no " + t.text);
    }
    switch (c.kind) {
        case Cursor::Kind::GameObject:
            if (t.kind == Token::Kind::Index) return Fail("[index] on an object");
            return ObjectField(*static_cast<GameObject*>(c.object), t.text);
        case Cursor::Kind::Component:
            if (t.kind == Token::Kind::Index) return Fail("[index] on a component");
            return ComponentField(*static_cast<Component*>(c.object), t.text);
        case Cursor::Kind::Value:
            return ValueMember(c, t);
        case Cursor::Kind::Scalar:
            return ScalarMember(c.scalar, t);
        default:
            return Fail("cannot follow \"" + t.text + "\"");
    }
}

// Resolves the head and sets pos to where the tokens begin. Service values set pos to the end of
// the text, so a dot inside a prefs key is not taken for a field step.
Cursor Start(const std::string& selector, size_t& pos) {
    Scene* scene = Scene::active();
    if (selector.rfind("prefs.", 0) == 0) {
        pos = selector.size();
        return Scalar(Prefs::GetInt(selector.substr(6)));
    }
    if (selector == "Time.timeScale") return pos = selector.size(), Scalar(Time::timeScale());
    if (selector == "Time.fixedDeltaTime") return pos = selector.size(), Scalar(Time::fixedDeltaTime());
    if (selector == "Time.time") return pos = selector.size(), Scalar(Time::time());
    if (selector == "Time.frameCount") return pos = selector.size(), Scalar(Time::frameCount());
    // The scene is required only from here on; prefs and clock values above can be read without
    // one.
    if (!scene) return Fail("no active scene");
    // The head ends at the first delimiter: "/Abs/Path:Type" leaves "/Abs/Path" and pos at the
    // colon. An object name holding one of these characters therefore cannot be part of a path.
    pos = selector.find_first_of(".:[");
    if (pos == std::string::npos) pos = selector.size();
    std::string head = selector.substr(0, pos);
    if (!head.empty() && head[0] == '/') {
        GameObject* go = scene->Find(head);
        return go ? OfObject(go) : Fail("no object at " + head);
    }
    bool all = false;
    // The suffix is cut off before the type lookup: "Enemy#all" has 9 characters and shrinks to
    // "Enemy". A bare "#all" is too short to count as a suffix and is looked up as a type name.
    if (head.size() > 4 && head.compare(head.size() - 4, 4, "#all") == 0) {
        all = true;
        head.resize(head.size() - 4);
    }
    const TypeInfo* type = TypeRegistry::Instance().Find(head);
    if (!type) return Fail("unknown component type \"" + head + "\"");
    Component* c = scene->FindObjectOfType(*type, all);
    return c ? OfObject(c) : Fail("no " + std::string(all ? "" : "active ") + head + " in the scene");
}

}  // namespace

// An unresolved cursor reads as a default ScriptValue, so callers must look at kind or problem to
// tell it from a real result.
ScriptValue Cursor::Read() const {
    switch (kind) {
        case Kind::GameObject:
        case Kind::Component:
            return ScriptValue(object);
        case Kind::Value:
            return type->get(storage);
        case Kind::Scalar:
            return scalar;
        default:
            return {};
    }
}

Cursor Resolve(const std::string& selector) {
    // Must come before Start, which would read "prefs.has.KEY" as a stored number under the key
    // "has.KEY".
    if (auto service = ResolveService(selector)) return *service;
    size_t pos = 0;
    Cursor c = Start(selector, pos);
    std::vector<Token> tokens;
    if (!Tokenize(selector, pos, tokens)) return Fail("malformed selector \"" + selector + "\"");
    for (const Token& t : tokens) {
        // Stops at the first failed step, so its message is not replaced by one from a later
        // token.
        if (c.kind == Cursor::Kind::None) return c;
        c = Step(c, t);
    }
    return c;
}

namespace {
// Writes through a field's setter when it has one, so the owner can react (enabled flags).
bool WriteField(const Cursor& c, const ScriptValue& value) {
    // Without a setter or a known owner the value goes straight to its address. List elements and
    // record members take this way.
    if (!c.field || !c.field->setter || !c.owner) return c.type->set(c.storage, value);
    // The new value is built here while the field still holds the old one, so the setter can
    // compare the two and makes the change itself. Bool, Int and Float can be held as plain bytes;
    // other kinds are stored directly below.
    alignas(16) unsigned char scratch[64];
    switch (c.type->kind) {
        case ValueKind::Bool:
            *reinterpret_cast<bool*>(scratch) = *static_cast<bool*>(c.storage);
            break;
        case ValueKind::Int:
            *reinterpret_cast<int*>(scratch) = *static_cast<int*>(c.storage);
            break;
        case ValueKind::Float:
            *reinterpret_cast<float*>(scratch) = *static_cast<float*>(c.storage);
            break;
        default:
            return c.type->set(c.storage, value);
    }
    // A failed conversion returns before the setter runs, so the owner sees no change.
    if (!c.type->set(scratch, value)) return false;
    c.field->setter(c.owner, scratch);
    return true;
}
}  // namespace

// The ranges are tested as negated "inside" conditions so that NaN, which fails every comparison,
// is refused too. A time scale of 10 passes and 10.5 does not. Other selectors give an empty
// string.
std::string TimeSettingProblem(const std::string& selector, double v) {
    char range[96];
    if (selector == "Time.timeScale" && !(v >= 0 && v <= kMaxScriptTimeScale)) {
        std::snprintf(range, sizeof range, "from 0 to %g", kMaxScriptTimeScale);
    } else if (selector == "Time.fixedDeltaTime" && !(v >= kMinScriptFixedDeltaTime && v <= kMaxScriptFixedDeltaTime)) {
        std::snprintf(range, sizeof range, "from %g to %g seconds", kMinScriptFixedDeltaTime, kMaxScriptFixedDeltaTime);
    } else {
        return {};
    }
    return selector + " takes a number " + range + ", not " + ScriptValue(v).ToString();
}

// Int refuses 2.5 and 2147483648, and Float refuses 1e39. NaN and infinity fail both tests. Values
// that are not numbers pass here and are left to the type's own set.
std::string NumberProblem(const ValueType& type, const ScriptValue& value) {
    if (!value.isNumber()) return {};
    const double v = value.number();
    if (type.kind == ValueKind::Int && !(v == std::floor(v) && v >= INT_MIN && v <= INT_MAX))
        return value.ToString() + " is not a whole number from -2147483648 to 2147483647";
    if (type.kind == ValueKind::Float && !(std::fabs(v) <= FLT_MAX))
        return value.ToString() + " is beyond the range of a float";
    return {};
}

std::string Assign(const std::string& selector, const ScriptValue& value) {
    // Checked before anything is written, so a refused clock setting leaves the clock as it was.
    if (value.isNumber())
        if (std::string problem = TimeSettingProblem(selector, value.number()); !problem.empty()) return problem;
    size_t dot = selector.rfind('.');
    if (dot != std::string::npos && selector.compare(0, 6, "prefs.") == 0) {
        if (std::string problem = NumberProblem(*ValueTypeFor<int>(), value); !problem.empty()) return problem;
        // Cuts off only the fixed prefix, so "prefs.best.lap" writes the key "best.lap".
        Prefs::SetInt(selector.substr(6), SaturatingInt(value.number()));
        return {};
    }
    // The comma expression makes the call and then yields the empty string that means success. The
    // same form is used for the object setters below.
    if (selector == "Time.timeScale") return Time::SetTimeScale(static_cast<float>(value.number())), "";
    if (selector == "Time.fixedDeltaTime") return Time::SetFixedDeltaTime(static_cast<float>(value.number())), "";
    if (dot != std::string::npos) {
        // Object-level flags are set through the object so activation runs its steps.
        std::string last = selector.substr(dot + 1);
        // Splits at the last dot: "/Car.gameObject.tag" would have the owner "/Car.gameObject" and
        // the property "tag". A reference field as owner is followed to its target.
        Cursor owner = Deref(Resolve(selector.substr(0, dot)));
        // Only a GameObject owner takes these shortcuts. With a component as owner, the selector
        // goes on to the stored-value path below.
        GameObject* go = owner.kind == Cursor::Kind::GameObject ? static_cast<GameObject*>(owner.object) : nullptr;
        if (go && last == "activeSelf") return go->SetActive(value.boolean()), "";
        if (go && last == "tag") return go->SetTag(value.string()), "";
        if (go && last == "position" && std::holds_alternative<Vector3>(value.v))
            return go->transform()->SetPosition(std::get<Vector3>(value.v)), "";
        if (go && last == "rotation" && std::holds_alternative<Vector3>(value.v))
            return go->transform()->SetRotation(Quaternion::Euler(std::get<Vector3>(value.v))), "";
    }
    Cursor c = Resolve(selector);
    if (c.kind == Cursor::Kind::None) return c.problem;
    // Objects and computed scalars have no address to write to, so a component's childCount or a
    // single x of a vector is refused here.
    if (c.kind != Cursor::Kind::Value) return "\"" + selector + "\" is not a stored value";
    // Runs before WriteField so that an unfit number is reported with its reason and the field
    // stays untouched.
    if (std::string problem = NumberProblem(*c.type, value); !problem.empty()) return problem;
    if (!WriteField(c, value)) return "cannot store " + value.ToString() + " in a " + c.type->name;
    return {};
}

std::string Dump(const Cursor& cursor) {
    std::ostringstream out;
    // Follows a reference first, so dumping a reference field shows the fields of its target
    // rather than the reference.
    Cursor c = Deref(cursor);
    auto dumpComponent = [&](Component& comp) {
        const TypeInfo* t = comp.typeInfo();
        out << (t ? t->name : "component") << " on " << comp.gameObject()->name() << "\n";
        // A component without type information has no field list, so its heading line is all that
        // is printed.
        if (!t) return;
        for (const FieldInfo& f : t->fields) {
            const void* p = f.access(&comp);
            ScriptValue v = f.type->get(p);
            out << "  " << f.name << " = " << v.ToString();
            if (f.type->kind == ValueKind::List) out << " items";
            out << "\n";
        }
    };
    if (c.kind == Cursor::Kind::Component) {
        dumpComponent(*static_cast<Component*>(c.object));
    } else if (c.kind == Cursor::Kind::GameObject) {
        auto* go = static_cast<GameObject*>(c.object);
        out << "object " << go->name() << " activeSelf=" << go->activeSelf() << " tag=" << go->tag() << "\n";
        // An object's dump is its own line followed by a block for each component on it; children
        // are not visited.
        for (const auto& comp : go->components()) dumpComponent(*comp);
    } else {
        out << c.Read().ToString() << "\n";
    }
    return out.str();
}

}  // namespace roadhold
