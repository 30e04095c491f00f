/*
 * Carries one script value in a variant and reads it back leniently. The constructors fold native
 * types into the stored alternatives, with int and float widened to double, and number(),
 * boolean() and object() give a fallback rather than throw when another type is held.
 */
#pragma once
#include <string>
#include <variant>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class Object;

// A value as the scenario runner and bindings see it: numbers are doubles, references objects.
struct ScriptValue {
    using Storage = std::variant<std::monostate, bool, double, std::string, Vector3, Color, Quaternion, Object*>;
    // Starts as monostate, which is what isNull() tests. A stored null Object* is a different
    // state: isNull() is false for it, though object() still returns nullptr.
    Storage v;

    ScriptValue() = default;
    ScriptValue(bool b) : v(b) {}
    ScriptValue(int i) : v(static_cast<double>(i)) {}
    ScriptValue(float f) : v(static_cast<double>(f)) {}
    ScriptValue(double d) : v(d) {}
    ScriptValue(std::string s) : v(std::move(s)) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a standard conversion and beats the one to std::string. The pointer must not be
    // null.
    ScriptValue(const char* s) : v(std::string(s)) {}
    ScriptValue(Vector3 x) : v(x) {}
    ScriptValue(Color c) : v(c) {}
    ScriptValue(Quaternion q) : v(q) {}
    ScriptValue(Object* o) : v(o) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    bool isNumber() const { return std::holds_alternative<double>(v); }
    bool isBool() const { return std::holds_alternative<bool>(v); }
    bool isString() const { return std::holds_alternative<std::string>(v); }
    bool isObject() const { return std::holds_alternative<Object*>(v); }
    double number() const {
        return isNumber() ? std::get<double>(v) : (isBool() ? (std::get<bool>(v) ? 1.0 : 0.0) : 0.0);
    }
    // A number is true when nonzero, so 0.5 is true. Strings and objects fall through number() to
    // 0 and read as false, even when non-empty or non-null.
    bool boolean() const { return isBool() ? std::get<bool>(v) : number() != 0.0; }
    const std::string& string() const;
    Object* object() const { return isObject() ? std::get<Object*>(v) : nullptr; }
    // Human-readable form for messages and dumps.
    std::string ToString() const;
};

}  // namespace platform
