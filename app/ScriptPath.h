#pragma once
#include <string>

#include "platform/content/Reflection.h"

namespace roadhold {

// What a selector names: an object, a component, a stored value, or a computed value.
struct Cursor {
    enum class Kind { None, GameObject, Component, Value, Scalar } kind = Kind::None;
    platform::Object* object = nullptr;          // GameObject or Component
    void* storage = nullptr;                     // Value: address of the stored value
    const platform::ValueType* type = nullptr;   // Value: its type
    const platform::FieldInfo* field = nullptr;  // Value: the field it came from, if any
    platform::Component* owner = nullptr;        // Value: the component that holds the field
    platform::ScriptValue scalar;                // Scalar
    std::string problem;                         // why the selector resolved to nothing

    platform::ScriptValue Read() const;
};

// Resolves a selector of the scenario language:
//   Type | Type#all | /Abs/Path | /Abs/Path:Type, then .field  :Type  [i]  .count
//   prefs.KEY | Time.timeScale | Time.fixedDeltaTime | Time.time
Cursor Resolve(const std::string& selector);

// Writes `value` at the selector; an error message, empty on success.
std::string Assign(const std::string& selector, const platform::ScriptValue& value);

// Every reflected field of a component or object, one "name = value" per line.
std::string Dump(const Cursor& c);

}  // namespace roadhold
