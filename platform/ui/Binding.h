#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/content/ScriptValue.h"
#include "platform/scene/Ref.h"

namespace platform {

class GameObject;

// The fixed argument a control passes to its bound method: none, or one int, float, bool or
// string. In the content it is a plain JSON value (null, 2, 0.5, true, "text").
struct BindingArgument {
    enum class Kind { None, Int, Float, Bool, String };
    Kind kind = Kind::None;
    ScriptValue value;

    static BindingArgument From(const ScriptValue& v);
    bool isNone() const { return kind == Kind::None; }
};

template <>
struct ValueTypeOf<BindingArgument> {
    static const ValueType* Get();
};

// A method a control calls by name on the first component of `target` whose type has it.
struct Binding {
    Ref<GameObject> target;
    std::string method;
    BindingArgument argument;

    // Calls the method with the fixed argument, or without one with `eventValue` (a slider's
    // value), if given. A missing target or method is logged as an error naming `caller`.
    bool Invoke(const ScriptValue& eventValue, std::string_view caller) const;
    // Logs, naming `caller`, when the target or the method is missing; true when it can be called.
    bool Check(std::string_view caller) const;

    static void Reflect(StructBuilder<Binding>& b);
};

// Invokes every binding in order.
void InvokeAll(const std::vector<Binding>& bindings, const ScriptValue& eventValue, std::string_view caller);
// Checks every binding, so broken content shows when the control wakes rather than at the first press.
void CheckAll(const std::vector<Binding>& bindings, std::string_view caller);

// "/Root/Child/Leaf", for messages.
std::string ObjectPath(const GameObject* go);

}  // namespace platform
