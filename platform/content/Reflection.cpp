/*
 * Describes each plain C++ type by one ValueType, a set of functions that work on untyped field
 * pointers: load reads JSON, get and set exchange ScriptValues with scripts, clone copies.
 * ValueTypeOf<T>::Get builds that description on its first call and returns the same one
 * afterwards. Lists and structs load by calling the load of their elements or fields, with the
 * JSON path extended at each step so that an error names the exact place. A bad value in content
 * is reported to the LoadContext and loading goes on, while a refused script value only makes set
 * return false. Types are found by name through TypeRegistry.
 */
#include "platform/content/Reflection.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace platform {

using nlohmann::json;

// The result points into `fields`, so it holds only as long as that list is not changed. Null
// means there is no such field.
const FieldInfo* StructInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Searches from the front, so the first of two fields with the same name wins; FindMethod searches
// from the back.
const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

// Counts the single-letter insertions, removals and replacements that turn `a` into `b`, ignoring
// case: "Sped" to "speed" is 1. One row of the usual table is enough, because each row depends
// only on the one before. If `a` is empty the result is the length of `b`.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous row's value one column to the left, which the loop overwrites before
        // the next column needs it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            // The three choices are dropping a letter of `a`, adding a letter of `b`, and
            // replacing one by the other, which is free when they match.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string ClosestNames(std::string_view wanted, const std::vector<FieldInfo>& fields) {
    std::vector<std::string> names;
    for (const FieldInfo& f : fields) names.push_back(f.name);
    return ClosestNames(wanted, std::move(names));
}

// Lists all the names, nearest first, for error messages: "sped" against health and speed gives
// "speed, health". Nothing is left out, so the text also serves as the full list of what is
// accepted.
std::string ClosestNames(std::string_view wanted, std::vector<std::string> names) {
    std::vector<std::pair<size_t, std::string>> ranked;
    // std::move is only a cast here; the text leaves `n` when the pair is built, after the
    // distance has been measured.
    for (std::string& n : names) ranked.emplace_back(EditDistance(wanted, n), std::move(n));
    // A stable sort keeps names of equal distance in the order they were given, so messages don't
    // vary.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [distance, name] : ranked) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Returns the names of the reference fields of `c` that must be set but point at nothing.
// `contentOnly` picks which of the two required flags counts. Types without a `referent` function
// are not references and are passed over. `c` has to be an object of `type`, since each field is
// reached through its accessor.
std::vector<std::string> UnsetRequiredReferences(const TypeInfo& type, Component* c, bool contentOnly) {
    std::vector<std::string> unset;
    for (const FieldInfo& f : type.fields)
        if ((contentOnly ? f.requiredInContent : f.required) && f.type->referent && !f.type->referent(f.access(c)))
            unset.push_back(f.name);
    return unset;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view n) const {
    // Later entries are the derived type's own, so they win over the base's.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

// Walks up the base chain, counting the type itself as a match. Types are compared by address, so
// both must be the registered objects and not copies.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// Built on the first call, so types can be registered during static initialisation, whatever order
// the files are initialised in.
TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry r;
    return r;
}

// The map owns the type and list_ keeps a plain pointer in order of registration. Moving the
// unique_ptr leaves the object where it is, so the pointer and the returned reference still hold
// afterwards.
TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> t) {
    TypeInfo& stored = *t;
    list_.push_back(&stored);
    byName_[t->name] = std::move(t);
    return stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

// ---- ScriptValue -------------------------------------------------------------------------

const std::string& ScriptValue::string() const {
    // The function returns a reference, so the empty result for other kinds needs a string that
    // outlives the call.
    static const std::string empty;
    return isString() ? std::get<std::string>(v) : empty;
}

// ---- value types of the plain types --------------------------------------------------------

namespace {

// Words for the "found ..." part of error messages. Whole and fractional numbers are stored as
// different kinds but share the default case.
std::string KindName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "a list";
        case json::value_t::object:
            return "an object";
        default:
            return "a number";
    }
}

// Reads exactly `n` numbers. `out` may be partly filled when this fails, so callers read into a
// local array and copy it to the field only on true; a bad list then leaves the field as it was.
bool ReadFloats(const json& j, float* out, size_t n, LoadContext& ctx, const std::string& path, const char* what) {
    if (!j.is_array() || j.size() != n) {
        ctx.Error(path, std::string("expected ") + what + " as a list of " + std::to_string(n) + " numbers, found " +
                            KindName(j));
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            ctx.Error(path + "[" + std::to_string(i) + "]", "expected a number, found " + KindName(j[i]));
            return false;
        }
        // JSON numbers are read as doubles, and one such as 1e39 has no finite float. The check
        // has to come before the conversion.
        if (std::fabs(j[i].get<double>()) > std::numeric_limits<float>::max()) {
            ctx.Error(path + "[" + std::to_string(i) + "]", "the number " + j[i].dump() + " is too large");
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

// A whole number of content; beyond 32 bits it is an error, never silently cut.
bool ReadInt(const json& j, std::int32_t& out, LoadContext& ctx, const std::string& path) {
    // A double holds both 32-bit limits exactly, so comparing against them loses nothing.
    constexpr double lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    if (!j.is_number()) {
        ctx.Error(path, "expected a whole number, found " + KindName(j));
        return false;
    }
    // The library stores unsigned, signed and fractional numbers apart, so each is read as its own
    // kind first. Rounding in the double starts only above 2^53, far outside the accepted range.
    // The next check lets 3.0 through as 3 and refuses 3.5.
    double d = j.is_number_unsigned()
                   ? static_cast<double>(j.get<std::uint64_t>())
                   : (j.is_number_integer() ? static_cast<double>(j.get<std::int64_t>()) : j.get<double>());
    if (d != std::floor(d)) {
        ctx.Error(path, "expected a whole number, found " + j.dump());
        return false;
    }
    if (d < lo || d > hi) {
        ctx.Error(path, "the whole number " + j.dump() + " is outside -2147483648 to 2147483647");
        return false;
    }
    out = static_cast<std::int32_t>(d);
    return true;
}

// Makes the description with its name, kind and clone; the caller adds load, get and set. Clone
// ignores the CloneMap because a plain value holds no reference to redirect. The object is not
// deleted, as it serves for the rest of the process.
template <class T>
ValueType* Plain(ValueKind kind, const char* name) {
    auto* v = new ValueType;
    v->kind = kind;
    v->name = name;
    v->clone = [](void* d, const void* s, const CloneMap&) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
    return v;
}

}  // namespace

const ValueType* ValueTypeOf<bool>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<bool>(ValueKind::Bool, "bool");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            if (!j.is_boolean()) return c.Error(p, "expected a bool, found " + KindName(j));
            *static_cast<bool*>(d) = j.get<bool>();
        };
        v->get = [](const void* p) { return ScriptValue(*static_cast<const bool*>(p)); };
        // Scripts may also store a number in a bool field, while content must write true or false.
        v->set = [](void* p, const ScriptValue& s) {
            if (!s.isBool() && !s.isNumber()) return false;
            *static_cast<bool*>(p) = s.boolean();
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<int>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<int>(ValueKind::Int, "int");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            std::int32_t value = 0;
            if (!ReadInt(j, value, c, p)) return;
            *static_cast<int*>(d) = value;
        };
        v->get = [](const void* p) { return ScriptValue(*static_cast<const int*>(p)); };
        // A load refuses numbers outside 32 bits with an error, but a script's number is passed
        // through SaturatingInt and stored. Bools are accepted too.
        v->set = [](void* p, const ScriptValue& s) {
            if (!s.isNumber() && !s.isBool()) return false;
            *static_cast<int*>(p) = SaturatingInt(s.number());
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<float>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<float>(ValueKind::Float, "float");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            if (!j.is_number()) return c.Error(p, "expected a number, found " + KindName(j));
            if (std::fabs(j.get<double>()) > std::numeric_limits<float>::max())
                return c.Error(p, "the number " + j.dump() + " is too large");
            *static_cast<float*>(d) = j.get<float>();
        };
        v->get = [](const void* p) { return ScriptValue(*static_cast<const float*>(p)); };
        // Unlike an int field, a float field refuses a script's bool.
        v->set = [](void* p, const ScriptValue& s) {
            if (!s.isNumber()) return false;
            *static_cast<float*>(p) = SaturatingFloat(s.number());
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<std::string>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<std::string>(ValueKind::String, "string");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            if (!j.is_string()) return c.Error(p, "expected a string, found " + KindName(j));
            *static_cast<std::string*>(d) = j.get<std::string>();
        };
        v->get = [](const void* p) { return ScriptValue(*static_cast<const std::string*>(p)); };
        // No conversion to text takes place: a number or bool from a script is refused.
        v->set = [](void* p, const ScriptValue& s) {
            if (!s.isString()) return false;
            *static_cast<std::string*>(p) = s.string();
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<Vector2>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<Vector2>(ValueKind::Vector2, "Vector2");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            float f[2];
            if (ReadFloats(j, f, 2, c, p, "a 2D vector")) *static_cast<Vector2*>(d) = {f[0], f[1]};
        };
        // Scripts see a 2D vector as a Vector3 with z = 0. Set goes the other way and drops z, so
        // (3, 4, 9) is stored as (3, 4).
        v->get = [](const void* p) {
            auto x = *static_cast<const Vector2*>(p);
            return ScriptValue(Vector3{x.x, x.y, 0});
        };
        v->set = [](void* p, const ScriptValue& s) {
            if (!std::holds_alternative<Vector3>(s.v)) return false;
            auto x = std::get<Vector3>(s.v);
            *static_cast<Vector2*>(p) = {x.x, x.y};
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<Vector3>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<Vector3>(ValueKind::Vector3, "Vector3");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            float f[3];
            if (ReadFloats(j, f, 3, c, p, "a vector")) *static_cast<Vector3*>(d) = {f[0], f[1], f[2]};
        };
        v->get = [](const void* p) { return ScriptValue(*static_cast<const Vector3*>(p)); };
        v->set = [](void* p, const ScriptValue& s) {
            if (!std::holds_alternative<Vector3>(s.v)) return false;
            *static_cast<Vector3*>(p) = std::get<Vector3>(s.v);
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<Quaternion>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<Quaternion>(ValueKind::Quaternion, "rotation");
        // Content writes rotations as Euler degrees [x, y, z]; [x, y, z, w] is taken as a quaternion.
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            float f[4];
            // Only a list of four is a quaternion; anything else goes to the three-number read
            // below, which also reports wrong lengths and kinds. Normalizing makes it a unit
            // rotation, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
            if (j.is_array() && j.size() == 4) {
                if (ReadFloats(j, f, 4, c, p, "a quaternion"))
                    *static_cast<Quaternion*>(d) = Quaternion::Normalize({f[0], f[1], f[2], f[3]});
                return;
            }
            if (ReadFloats(j, f, 3, c, p, "a rotation (Euler degrees)"))
                *static_cast<Quaternion*>(d) = Quaternion::Euler(f[0], f[1], f[2]);
        };
        // Scripts read a rotation as Euler angles in a Vector3, and set accepts that form back. It
        // also takes a Quaternion, which is stored as given, without normalizing.
        v->get = [](const void* p) { return ScriptValue(static_cast<const Quaternion*>(p)->eulerAngles()); };
        v->set = [](void* p, const ScriptValue& s) {
            if (std::holds_alternative<Vector3>(s.v)) {
                *static_cast<Quaternion*>(p) = Quaternion::Euler(std::get<Vector3>(s.v));
                return true;
            }
            if (!std::holds_alternative<Quaternion>(s.v)) return false;
            *static_cast<Quaternion*>(p) = std::get<Quaternion>(s.v);
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<Color>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<Color>(ValueKind::Color, "Color");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            if (j.is_string()) {
                std::string s = j.get<std::string>();
                unsigned value = 0;
                // The six digits are read as one number and split into bytes: "#ff8000" gives 255,
                // 128 and 0, stored as 1, about 0.5 and 0, with alpha 1.
                if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%6x", &value) == 1) {
                    *static_cast<Color*>(d) = {((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f,
                                               (value & 255) / 255.0f, 1.0f};
                    return;
                }
                return c.Error(p, "expected a colour as \"#rrggbb\" or [r, g, b, a], found \"" + s + "\"");
            }
            float f[4] = {0, 0, 0, 1};
            // Three numbers mean an opaque colour. Lists of any other length go to the four-number
            // read, which reports them unless they have four. Values are not limited to 0..1.
            if (j.is_array() && j.size() == 3) {
                if (ReadFloats(j, f, 3, c, p, "a colour")) *static_cast<Color*>(d) = {f[0], f[1], f[2], 1.0f};
                return;
            }
            if (ReadFloats(j, f, 4, c, p, "a colour")) *static_cast<Color*>(d) = {f[0], f[1], f[2], f[3]};
        };
        v->get = [](const void* p) { return ScriptValue(*static_cast<const Color*>(p)); };
        v->set = [](void* p, const ScriptValue& s) {
            if (!std::holds_alternative<Color>(s.v)) return false;
            *static_cast<Color*>(p) = std::get<Color>(s.v);
            return true;
        };
        return v;
    }();
    return t;
}

const ValueType* ValueTypeOf<Rect>::Get() {
    static const ValueType* t = [] {
        auto* v = Plain<Rect>(ValueKind::Rect, "Rect");
        v->load = [](void* d, const json& j, LoadContext& c, const std::string& p) {
            float f[4];
            if (ReadFloats(j, f, 4, c, p, "a rectangle [x, y, width, height]"))
                *static_cast<Rect*>(d) = {f[0], f[1], f[2], f[3]};
        };
        // The four numbers reach scripts inside a Color: r is x, g is y, b is the width and a is
        // the height.
        v->get = [](const void* p) {
            auto r = *static_cast<const Rect*>(p);
            return ScriptValue(Color{r.x, r.y, r.width, r.height});
        };
        // Refuses every value, so scripts can read a Rect field but not assign it through here.
        v->set = [](void*, const ScriptValue&) { return false; };
        return v;
    }();
    return t;
}

// ---- helpers of the template value types -------------------------------------------------

namespace reflection_detail {

// The list's element type is unknown here, so `resize` and `at` do the typed work. The whole list
// is sized before the first element loads; growing it later could move elements whose address was
// already passed on, as LoadReference does with its `dst`. An element that fails is reported under
// its own path, such as "waves[2]", and the rest still load.
void LoadList(void* dst, const json& j, LoadContext& ctx, const std::string& path, const ValueType& element,
              const std::function<void(void*, size_t)>& resize, const std::function<void*(void*, size_t)>& at) {
    if (!j.is_array()) return ctx.Error(path, "expected a list, found " + KindName(j));
    resize(dst, j.size());
    for (size_t i = 0; i < j.size(); ++i) element.load(at(dst, i), j[i], ctx, path + "[" + std::to_string(i) + "]");
}

// Goes through the keys of the JSON, not the fields, so a field the content leaves out keeps its
// present value. An unknown key is reported with the names that exist, and loading continues so
// that one pass can find several mistakes.
void LoadStruct(void* dst, const json& j, LoadContext& ctx, const std::string& path, const StructInfo& info) {
    if (!j.is_object()) return ctx.Error(path, "expected an object, found " + KindName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) {
            ctx.Error(path + "." + it.key(), "unknown field \"" + it.key() + "\" of " + info.name +
                                                 " (its fields: " + ClosestNames(it.key(), info.fields) + ")");
            continue;
        }
        f->type->load(f->access(dst), it.value(), ctx, path + "." + it.key());
    }
}

// Null clears the reference at once. A string is not looked up here: the context receives it with
// the target's address, its type and the path, so the named object need not exist yet.
void LoadReference(void* dst, const json& j, LoadContext& ctx, const std::string& path, const ValueType& self) {
    if (j.is_null()) {
        self.assign(dst, nullptr);
        return;
    }
    if (!j.is_string())
        return ctx.Error(
            path,
            "expected a reference string (\"@Child/Path\", \"/Root/Path\" or \"prefab:name\"), found " + KindName(j));
    ctx.DeferReference(dst, &self, j.get<std::string>(), path);
}

// Returns the part after the kind, so "sound:explosion" with kind "sound" gives "explosion". Null
// and errors both give an empty name, but only errors are reported.
std::string AssetReferenceName(const json& j, const std::string& kind, LoadContext& ctx, const std::string& path) {
    if (j.is_null()) return {};
    if (!j.is_string()) {
        ctx.Error(path, "expected an asset reference \"" + kind + ":name\", found " + KindName(j));
        return {};
    }
    std::string s = j.get<std::string>();
    std::string prefix = kind + ":";
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (s.rfind(prefix, 0) != 0) {
        ctx.Error(path, "expected an asset reference \"" + kind + ":name\", found \"" + s + "\"");
        return {};
    }
    return s.substr(prefix.size());
}

// Accepts a listed name, matched with its exact case, or a whole number. The field is written
// through an int pointer, so the enum must be stored as an int. It is left unchanged after any
// error.
void LoadEnum(void* dst, const json& j, LoadContext& ctx, const std::string& path, const ValueType& self) {
    int* out = static_cast<int*>(dst);
    if (j.is_number_integer()) {
        std::int32_t value = 0;
        if (!ReadInt(j, value, ctx, path)) return;
        // With no names registered there is nothing to check against, so any 32-bit whole number
        // is accepted.
        bool known = self.enumNames.empty();
        for (const auto& [n, v] : self.enumNames) known = known || v == value;
        if (!known) return ctx.Error(path, "unknown value " + std::to_string(value));
        *out = value;
        return;
    }
    if (j.is_string()) {
        for (const auto& [n, v] : self.enumNames)
            if (n == j.get<std::string>()) {
                *out = v;
                return;
            }
        std::string known;
        for (const auto& [n, v] : self.enumNames) known += (known.empty() ? "" : ", ") + n;
        return ctx.Error(path, "unknown value \"" + j.get<std::string>() + "\"" +
                                   (known.empty() ? "" : " (expected one of " + known + ")"));
    }
    // Fractional numbers also end here, even 3.0, because the library does not store them as
    // integers.
    ctx.Error(path, "expected a name or a whole number, found " + KindName(j));
}

// Gives the readable name without its namespace, so platform::Vector3 becomes "Vector3". If the
// name can't be demangled, the raw one is used.
std::string ShortTypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string s = (status == 0 && d) ? d : t.name();
    // The demangler allocates its result with malloc, so it is released with free, once the text
    // has been copied. Freeing null after a failure does nothing.
    std::free(d);
    size_t colon = s.rfind("::");
    return colon == std::string::npos ? s : s.substr(colon + 2);
}

}  // namespace reflection_detail
}  // namespace platform
