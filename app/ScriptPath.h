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

// The clock settings a script may write: outside them a run never ends (a time scale of 1e30 or
// a physics step of 1e-9 steps the physics without end in one frame).
constexpr double kMaxScriptTimeScale = 10;
constexpr double kMinScriptFixedDeltaTime = 0.001, kMaxScriptFixedDeltaTime = 0.1;

// Why a number cannot be written at `selector` (a clock setting outside its range), empty if it can.
std::string TimeSettingProblem(const std::string& selector, double value);

// Why `value` is outside what a parameter or field of `type` can hold (a fraction or a number
// beyond 32 bits for an int, a number beyond a float's range for a float), empty if it fits:
// a script's number is refused rather than silently saturated.
std::string NumberProblem(const platform::ValueType& type, const platform::ScriptValue& value);

// Writes `value` at the selector; an error message, empty on success.
std::string Assign(const std::string& selector, const platform::ScriptValue& value);

// Every reflected field of a component or object, one "name = value" per line.
std::string Dump(const Cursor& c);

}  // namespace roadhold
