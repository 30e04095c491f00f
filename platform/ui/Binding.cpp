/*
 * Connects events to component methods that are looked up by name at the moment of use. Receiver
 * turns a binding's target and method name into a component and its MethodInfo; Invoke then calls
 * the method with at most one argument, while Check stops after the lookup and serves to log what
 * is wrong. BindingArgument carries the fixed argument, filled from JSON or from script values
 * through the ValueType built here.
 */
#include "platform/ui/Binding.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/Debug.h"
#include "platform/scene/GameObject.h"

namespace platform {

// Numbers are sorted by value, not by how they were written: 3.0 becomes Int, 3.5 Float. A value
// that is no bool, string or number gives the default argument.
BindingArgument BindingArgument::From(const ScriptValue& v) {
    BindingArgument a;
    if (v.isBool())
        a.kind = Kind::Bool;
    else if (v.isString())
        a.kind = Kind::String;
    else if (v.isNumber())
        a.kind = v.number() == static_cast<double>(static_cast<long long>(v.number())) ? Kind::Int : Kind::Float;
    else
        return a;
    a.value = v;
    return a;
}

const ValueType* ValueTypeOf<BindingArgument>::Get() {
    // Built on first use and never freed, so the pointer handed out stays valid until the process
    // ends.
    static const ValueType* t = [] {
        auto* v = new ValueType;
        v->kind = ValueKind::String;  // a scalar to the runner: read and written through get/set
        v->name = "binding argument";
        v->load = [](void* d, const nlohmann::json& j, LoadContext& ctx, const std::string& path) {
            auto& a = *static_cast<BindingArgument*>(d);
            // Reset first, so null or JSON of a wrong type leaves the default argument rather than
            // the previous one.
            a = {};
            if (j.is_null()) return;
            // Integers are tested before numbers in general, since is_number accepts both. Here 2
            // loads as Int but 2.0 as Float, unlike in From.
            if (j.is_boolean())
                a = {BindingArgument::Kind::Bool, ScriptValue(j.get<bool>())};
            else if (j.is_number_integer())
                a = {BindingArgument::Kind::Int, ScriptValue(j.get<int>())};
            else if (j.is_number())
                a = {BindingArgument::Kind::Float, ScriptValue(j.get<double>())};
            else if (j.is_string())
                a = {BindingArgument::Kind::String, ScriptValue(j.get<std::string>())};
            else
                ctx.Error(path, "expected a method argument (null, a number, a bool or a string)");
        };
        // A plain copy is enough and the CloneMap goes unused, because load and set let no object
        // into an argument.
        v->clone = [](void* d, const void* s, const CloneMap&) {
            *static_cast<BindingArgument*>(d) = *static_cast<const BindingArgument*>(s);
        };
        v->get = [](const void* p) { return static_cast<const BindingArgument*>(p)->value; };
        v->set = [](void* p, const ScriptValue& s) {
            if (s.isObject()) return false;
            *static_cast<BindingArgument*>(p) = BindingArgument::From(s);
            return true;
        };
        return v;
    }();
    return t;
}

void Binding::Reflect(StructBuilder<Binding>& b) {
    b.Field("target", &Binding::target);
    b.Field("method", &Binding::method);
    b.Field("argument", &Binding::argument);
}

std::string ObjectPath(const GameObject* go) {
    if (!go) return "(none)";
    std::string path;
    // Walks from the object up to the root and puts each name in front: a Button in a Panel in a
    // Canvas gives "/Canvas/Panel/Button".
    for (const Transform* t = go->transform(); t; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

namespace {

// The first component of the target with the method, or null after logging why there is none.
Component* Receiver(const Binding& b, std::string_view caller, const MethodInfo*& method) {
    GameObject* go = b.target.get();
    if (!go) {
        Debug::LogError(std::string(caller) + ": the binding to \"" + b.method + "\" has no target object");
        return nullptr;
    }
    for (const auto& c : go->components()) {
        if (c->destroyed() || !c->typeInfo()) continue;
        // The assignment is intended: on a match the caller's pointer is set together with the
        // returned component, and each miss sets it back to null.
        if ((method = c->typeInfo()->FindMethod(b.method))) return c.get();
    }
    Debug::LogError(std::string(caller) + ": no component on " + ObjectPath(go) + " has a bound method \"" + b.method +
                    "\"");
    return nullptr;
}

}  // namespace

bool Binding::Check(std::string_view caller) const {
    const MethodInfo* m = nullptr;
    return Receiver(*this, caller, m) != nullptr;
}

bool Binding::Invoke(const ScriptValue& eventValue, std::string_view caller) const {
    const MethodInfo* m = nullptr;
    Component* c = Receiver(*this, caller, m);
    if (!c) return false;
    std::vector<ScriptValue> args;
    // The binding's own argument wins over the event's value: with a fixed 5 and an event value of
    // true the method gets 5, without the fixed one it gets true, and with neither the list is
    // empty.
    if (!argument.isNone())
        args.push_back(argument.value);
    else if (!eventValue.isNull())
        args.push_back(eventValue);
    m->call(c, args);
    return true;
}

void InvokeAll(const std::vector<Binding>& bindings, const ScriptValue& eventValue, std::string_view caller) {
    // A call may change the list (a button that rebinds itself); work on a copy.
    std::vector<Binding> snapshot = bindings;
    // A binding that fails is logged and skipped; the ones after it still run, in list order.
    for (const Binding& b : snapshot) b.Invoke(eventValue, caller);
}

void CheckAll(const std::vector<Binding>& bindings, std::string_view caller) {
    // No copy is needed here, as Check calls no bound method that could change the list.
    for (const Binding& b : bindings) b.Check(caller);
}

}  // namespace platform
