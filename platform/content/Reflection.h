#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/content/ScriptValue.h"
#include "platform/math/Saturating.h"

namespace platform {

class Object;
class Component;
class GameObject;
class Asset;
class Collider;
struct Collision;
struct TypeInfo;
struct ValueType;

// What a loader offers the value types while it reads one file.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Returns nothing, so the value types stop with the bad value themselves and let the rest of
    // the file load; one pass can report several errors.
    virtual void Error(const std::string& jsonPath, const std::string& message) = 0;
    // A reference is resolved once the whole file is built: `slot` is stored with `type`.
    virtual void DeferReference(void* slot, const ValueType* type, const std::string& reference,
                                const std::string& jsonPath) = 0;
    virtual std::shared_ptr<Asset> LoadAsset(const std::string& kind, const std::string& name,
                                             const std::string& jsonPath) = 0;
};

// Maps objects of a cloned subtree to their copies; anything else maps to itself.
class CloneMap {
public:
    // The pairs must be in the map before fields are cloned: a reference to an object not yet
    // added would keep pointing at the original.
    void Add(const Object* from, Object* to) { map_[from] = to; }
    Object* Map(Object* o) const {
        auto it = map_.find(o);
        return it == map_.end() ? o : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

// Tells which optional members of ValueType are filled: element, size and at for List, structInfo
// for Struct, referent and assign for Reference, assetKind for Asset, enumNames for Enum.
enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    Rect,
    Enum,
    Reference,
    Asset,
    List,
    Struct
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void*)> access;  // owner -> address of the stored value
    // Optional: writes the value through the owner (for flags that notify when they change).
    std::function<void(void* owner, const void* value)> setter;
    // A reference the component cannot work without: the checker refuses content that leaves it
    // unset, and a development build logs it once at run time. One the component finds for itself
    // when it wakes is required at run time only.
    bool required = false;
    bool requiredInContent = false;
};

struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view n) const;
};

// How a stored value of one C++ type is read, written, loaded and cloned.
struct ValueType {
    ValueKind kind = ValueKind::Int;
    std::string name;
    std::function<void(void* dst, const nlohmann::json& j, LoadContext& ctx, const std::string& path)> load;
    std::function<void(void* dst, const void* src, const CloneMap& map)> clone;
    std::function<ScriptValue(const void* p)> get;
    // False means this type does not take the given kind of script value. Lists, structs, assets
    // and Rect refuse every value.
    std::function<bool(void* p, const ScriptValue& v)> set;
    // Lists.
    const ValueType* element = nullptr;
    std::function<size_t(const void*)> size;
    // The address is good only until the list is resized, and the index is not checked.
    std::function<void*(void*, size_t)> at;
    // Structs.
    const StructInfo* structInfo = nullptr;
    // References: the referenced object (a GameObject or Component) and how to store one.
    // The referenced component type's name, asked only once types are registered.
    std::function<std::string()> targetName;
    std::function<Object*(const void*)> referent;
    // Stores `o` (or, for a component reference, the right component on the object `o`).
    std::function<bool(void* slot, Object* o)> assign;
    // Assets.
    std::string assetKind;
    // Enums.
    std::vector<std::pair<std::string, int>> enumNames;
};

struct MethodInfo {
    std::string name;
    std::vector<const ValueType*> params;
    // Takes the arguments by position; fewer or more than `params` are tolerated, as CallWith
    // shows.
    std::function<void(Component* self, const std::vector<ScriptValue>& args)> call;
};

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    // Copied from the base when the type is described, and replaced if Reflect calls Order.
    int order = 0;
    // Left empty for abstract types, and calling an empty std::function throws, so look at
    // `abstract` first.
    std::function<std::unique_ptr<Component>()> create;
    std::function<bool(const Component*)> isInstance;
    std::vector<FieldInfo> fields;  // base fields first
    std::vector<MethodInfo> methods;
    bool hasFixedUpdate = false, hasUpdate = false, hasLateUpdate = false;
    // Contact hooks the type overrides, so the physics skips reports nobody listens to.
    bool hasTriggerEnter = false, hasTriggerStay = false, hasTriggerExit = false, hasCollisionEnter = false;
    bool abstract = false;

    const FieldInfo* FindField(std::string_view n) const;
    const MethodInfo* FindMethod(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
};

// Edits (insert, delete, change a letter, case aside) from one name to the other.
size_t EditDistance(std::string_view a, std::string_view b);
// "a, b, c": the names, closest to `wanted` first, for a message about a misspelt field.
std::string ClosestNames(std::string_view wanted, std::vector<std::string> names);
std::string ClosestNames(std::string_view wanted, const std::vector<FieldInfo>& fields);
// The names of the required references of `c` (of type `type`) that are unset; only those content
// must set, or all of them.
std::vector<std::string> UnsetRequiredReferences(const TypeInfo& type, Component* c, bool contentOnly);

// Every component type, by name. Filled once at start-up; read-only afterwards.
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    TypeInfo& Add(std::unique_ptr<TypeInfo> t);
    const TypeInfo* Find(std::string_view name) const;
    const std::vector<const TypeInfo*>& all() const { return list_; }

private:
    // std::less<> lets Find search with a string_view without building a temporary string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    // In order of registration, which puts a base before the types derived from it, because
    // RegisterType asks for the base first.
    std::vector<const TypeInfo*> list_;
};

// ---- value types of C++ types ------------------------------------------------------------

template <class T>
class Ref;
template <class T>
struct ValueTypeOf;  // ValueTypeOf<T>::Get() -> const ValueType*

template <class T>
const ValueType* ValueTypeFor() {
    return ValueTypeOf<T>::Get();
}

template <>
struct ValueTypeOf<bool> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<int> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<float> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<std::string> {
    static const ValueType* Get();
};
// Writing "struct" inside the argument also declares the type if it is not known yet, so these
// specialisations do not need the math headers; the .cpp file includes them for the definitions.
template <>
struct ValueTypeOf<struct Vector2> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<struct Vector3> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<struct Quaternion> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<struct Color> {
    static const ValueType* Get();
};
template <>
struct ValueTypeOf<struct Rect> {
    static const ValueType* Get();
};

namespace reflection_detail {
// Helpers shared by the template value types, defined with the JSON code.
void LoadList(void* dst, const nlohmann::json& j, LoadContext& ctx, const std::string& path, const ValueType& element,
              const std::function<void(void*, size_t)>& resize, const std::function<void*(void*, size_t)>& at);
void LoadStruct(void* dst, const nlohmann::json& j, LoadContext& ctx, const std::string& path, const StructInfo& info);
void LoadReference(void* dst, const nlohmann::json& j, LoadContext& ctx, const std::string& path,
                   const ValueType& self);
std::string AssetReferenceName(const nlohmann::json& j, const std::string& kind, LoadContext& ctx,
                               const std::string& path);
void LoadEnum(void* dst, const nlohmann::json& j, LoadContext& ctx, const std::string& path, const ValueType& self);
// Objects live one layer up, in the scene, which defines these two.
GameObject* OwnerObject(Object* o);
Component* FindComponentOn(GameObject* go, const TypeInfo& type);
// "platform::Transform" -> "Transform"
std::string ShortTypeName(const std::type_info& t);
}  // namespace reflection_detail

// Specialise this to give an enum names that content can use. Without that the list is empty and
// LoadEnum accepts plain numbers. The specialisation must be visible before the enum's value type
// is first used, since the names are copied into it once.
template <class T>
struct EnumNames {
    static std::vector<std::pair<std::string, int>> Get() { return {}; }
};

template <class E>
requires std::is_enum_v<E>
struct ValueTypeOf<E> {
    static const ValueType* Get() {
        static const ValueType* t = [] {
            auto* v = new ValueType;
            v->kind = ValueKind::Enum;
            v->name = "enum";
            v->enumNames = EnumNames<E>::Get();
            v->load = [v](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
                // LoadEnum writes an int, so a local takes the value and the cast fits it to the
                // enum's own size.
                int value = 0;
                reflection_detail::LoadEnum(&value, j, c, p, *v);
                *static_cast<E*>(d) = static_cast<E>(value);
            };
            v->clone = [](void* d, const void* s, const CloneMap&) { *static_cast<E*>(d) = *static_cast<const E*>(s); };
            v->get = [](const void* p) { return ScriptValue(static_cast<int>(*static_cast<const E*>(p))); };
            // Scripts read and write an enum as its number; the names serve content files only.
            v->set = [](void* p, const ScriptValue& s) {
                if (!s.isNumber()) return false;
                *static_cast<E*>(p) = static_cast<E>(SaturatingInt(s.number()));
                return true;
            };
            return v;
        }();
        return t;
    }
};

template <class T>
struct ValueTypeOf<std::vector<T>> {
    static const ValueType* Get() {
        static const ValueType* t = [] {
            using L = std::vector<T>;
            auto* v = new ValueType;
            v->kind = ValueKind::List;
            v->element = ValueTypeFor<T>();
            v->name = "list of " + v->element->name;
            v->size = [](const void* p) { return static_cast<const L*>(p)->size(); };
            // Needs elements with real addresses, which rules out std::vector<bool>, whose
            // elements are packed bits.
            v->at = [](void* p, size_t i) -> void* { return &(*static_cast<L*>(p))[i]; };
            v->load = [v](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
                reflection_detail::LoadList(
                    d, j, c, p, *v->element, [](void* l, size_t n) { static_cast<L*>(l)->resize(n); }, v->at);
            };
            // Clones element by element instead of assigning the whole vector, so that references
            // inside the elements, even within structs, are redirected through the map.
            v->clone = [v](void* d, const void* s, const CloneMap& m) {
                auto& dl = *static_cast<L*>(d);
                const auto& sl = *static_cast<const L*>(s);
                dl.resize(sl.size());
                for (size_t i = 0; i < sl.size(); ++i) v->element->clone(&dl[i], &sl[i], m);
            };
            // A script gets the length of the list, not its contents, and cannot assign to it.
            v->get = [](const void* p) { return ScriptValue(static_cast<int>(static_cast<const L*>(p)->size())); };
            v->set = [](void*, const ScriptValue&) { return false; };
            return v;
        }();
        return t;
    }
};

// Builds the fields of a plain struct (a wave entry, a level record).
template <class S>
class StructBuilder {
public:
    explicit StructBuilder(StructInfo& info) : info_(info) {}
    template <class V>
    StructBuilder& Field(const char* name, V S::*member) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTypeFor<V>();
        // Casts straight from void* to S*, so the address passed in must have been made from
        // exactly an S*. The member pointer is captured by value and outlives the builder.
        f.access = [member](void* o) -> void* { return &(static_cast<S*>(o)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    StructInfo& info_;
};

// Tells a reflected struct by a static Reflect that accepts a StructBuilder<T>&. A component's
// Reflect takes a TypeBuilder and so does not match.
template <class T>
concept ReflectedStruct = requires(StructBuilder<T>& b) {
    T::Reflect(b);
};

template <class S>
requires ReflectedStruct<S>
struct ValueTypeOf<S> {
    static const ValueType* Get() {
        static const ValueType* t = [] {
            // Lives as long as the ValueType, since load and clone capture its address. Reflect
            // runs inside the initialiser of the static, so S must not contain itself, even
            // through a list: that would enter the same initialiser again, which is undefined
            // behaviour.
            auto* info = new StructInfo;
            StructBuilder<S> b(*info);
            S::Reflect(b);
            auto* v = new ValueType;
            v->kind = ValueKind::Struct;
            v->name = "struct";
            v->structInfo = info;
            v->load = [info](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
                reflection_detail::LoadStruct(d, j, c, p, *info);
            };
            // Goes field by field so that references are mapped to the copies. The const_cast is
            // needed because access takes a plain void*; the source is only read. Members not
            // declared in Reflect are not copied.
            v->clone = [info](void* d, const void* s, const CloneMap& m) {
                for (const FieldInfo& f : info->fields) f.type->clone(f.access(d), f.access(const_cast<void*>(s)), m);
            };
            v->get = [](const void*) { return ScriptValue(); };
            v->set = [](void*, const ScriptValue&) { return false; };
            return v;
        }();
        return t;
    }
};

// Asset handles: std::shared_ptr<A> where A names its kind in A::kAssetKind.
template <class A>
requires std::is_base_of_v<Asset, A>
struct ValueTypeOf<std::shared_ptr<A>> {
    static const ValueType* Get() {
        static const ValueType* t = [] {
            using P = std::shared_ptr<A>;
            auto* v = new ValueType;
            v->kind = ValueKind::Asset;
            v->assetKind = A::kAssetKind;
            v->name = v->assetKind;
            v->load = [v](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
                std::string n = reflection_detail::AssetReferenceName(j, v->assetKind, c, p);
                // An empty name stands for null or for an error already reported, and either way
                // the handle is cleared rather than left on an earlier asset.
                if (n.empty()) {
                    static_cast<P*>(d)->reset();
                    return;
                }
                // The context returns a general Asset handle, so the cast checks the real class;
                // an asset of another class, or none, leaves the handle null.
                auto a = c.LoadAsset(v->assetKind, n, p);
                *static_cast<P*>(d) = std::dynamic_pointer_cast<A>(a);
            };
            // Copies the handle, so the original and its clone share one asset.
            v->clone = [](void* d, const void* s, const CloneMap&) { *static_cast<P*>(d) = *static_cast<const P*>(s); };
            v->get = [](const void* p) {
                const P& a = *static_cast<const P*>(p);
                return a ? ScriptValue(a->name) : ScriptValue();
            };
            v->set = [](void*, const ScriptValue&) { return false; };
            return v;
        }();
        return t;
    }
};

template <class T>
const TypeInfo& TypeOf();

// References to game objects and components (weak handles).
template <class T>
struct ValueTypeOf<Ref<T>> {
    static const ValueType* Get() {
        static const ValueType* t = [] {
            using R = Ref<T>;
            auto* v = new ValueType;
            v->kind = ValueKind::Reference;
            if constexpr (std::is_same_v<T, GameObject>) {
                v->name = "GameObject";
                // A null `o` is a request to clear and counts as success. If there is an object
                // but OwnerObject finds no game object for it, the slot becomes null and the
                // result is false.
                v->assign = [](void* slot, Object* o) {
                    GameObject* go = reflection_detail::OwnerObject(o);
                    *static_cast<R*>(slot) = R(go);
                    return go != nullptr || o == nullptr;
                };
            } else {
                v->name = std::string("reference");
                v->assign = [](void* slot, Object* o) {
                    if (!o) {
                        *static_cast<R*>(slot) = R();
                        return true;
                    }
                    // Tries the object itself first, then searches its game object for a component
                    // of type T, so a reference may name either. When neither fits, the slot is
                    // cleared and false is returned.
                    T* direct = dynamic_cast<T*>(o);
                    if (!direct) {
                        GameObject* go = reflection_detail::OwnerObject(o);
                        // TypeOf<T>() is asked here, at assignment, and not while the value type
                        // is built. Building happens inside other types' Reflect, where asking
                        // could register T too early, under its default name and with Component as
                        // its base.
                        direct = go ? dynamic_cast<T*>(reflection_detail::FindComponentOn(go, TypeOf<T>())) : nullptr;
                    }
                    *static_cast<R*>(slot) = R(direct);
                    return direct != nullptr;
                };
            }
            v->referent = [](const void* p) -> Object* { return static_cast<const R*>(p)->get(); };
            v->load = [v](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
                reflection_detail::LoadReference(d, j, c, p, *v);
            };
            // A target inside the cloned subtree is replaced by its copy, while one outside maps
            // to itself. A cloned turret thus aims its own barrel but still follows the same
            // player. The static_cast relies on a copy having the same class as its original.
            v->clone = [](void* d, const void* s, const CloneMap& m) {
                T* src = static_cast<const R*>(s)->get();
                *static_cast<R*>(d) = R(src ? static_cast<T*>(m.Map(src)) : nullptr);
            };
            v->get = [](const void* p) { return ScriptValue(static_cast<Object*>(static_cast<const R*>(p)->get())); };
            // Only null or an object is passed on, so a number or string leaves the reference
            // untouched; an object of the wrong kind is left to assign, which clears the slot.
            v->set = [v](void* p, const ScriptValue& s) {
                return (s.isNull() || s.isObject()) && v->assign(p, s.object());
            };
            return v;
        }();
        return t;
    }
};

// ---- component registration ------------------------------------------------------------

template <class T>
struct ArgFrom;  // converts a ScriptValue to a method parameter

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    TypeBuilder& Order(int order) {
        info_.order = order;
        return *this;
    }
    template <class V, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(const char* name, V C::*member) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTypeFor<V>();
        f.access = [member](void* o) -> void* { return &(static_cast<T*>(static_cast<Component*>(o))->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    // A field whose writes go through a setter so the owner can react.
    template <class V, class C, class D>
    requires std::is_base_of_v<C, T> && std::is_base_of_v<D, T> TypeBuilder& Field(const char* name, V C::*member,
                                                                                   void (D::*setter)(V)) {
        Field(name, member);
        info_.fields.back().setter = [setter](void* o, const void* value) {
            (static_cast<T*>(static_cast<Component*>(o))->*setter)(*static_cast<const V*>(value));
        };
        return *this;
    }
    // Marks the reference declared just before as one the content must set.
    TypeBuilder& Required() {
        info_.fields.back().required = info_.fields.back().requiredInContent = true;
        return *this;
    }
    // Marks a reference of the base type's as one this type's content must set.
    TypeBuilder& Required(std::string_view field) {
        for (FieldInfo& f : info_.fields)
            if (f.name == field) f.required = f.requiredInContent = true;
        return *this;
    }
    // Marks the reference declared just before as one the component finds when it wakes and cannot
    // work without.
    TypeBuilder& RequiredAtRunTime() {
        info_.fields.back().required = true;
        return *this;
    }
    template <class C, class R, class... A>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(const char* name, R (C::*method)(A...)) {
        MethodInfo m;
        m.name = name;
        m.params = {ValueTypeFor<std::decay_t<A>>()...};
        m.call = [method](Component* self, const std::vector<ScriptValue>& args) {
            CallWith(static_cast<T*>(self), method, args, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    // Pairs each parameter with its position. A method taking (int, bool) called with one argument
    // converts args[0] for the int and a null ScriptValue for the bool. Surplus arguments are
    // ignored and the method's return value is dropped.
    template <class C, class R, class... A, size_t... I>
    static void CallWith(T* self, R (C::*method)(A...), const std::vector<ScriptValue>& args,
                         std::index_sequence<I...>) {
        (self->*method)(ArgFrom<std::decay_t<A>>::Convert(I < args.size() ? args[I] : ScriptValue())...);
    }
    TypeInfo& info_;
};

template <>
struct ArgFrom<bool> {
    static bool Convert(const ScriptValue& v) { return v.boolean(); }
};
template <>
struct ArgFrom<int> {
    static int Convert(const ScriptValue& v) { return SaturatingInt(v.number()); }
};
template <>
struct ArgFrom<float> {
    static float Convert(const ScriptValue& v) { return SaturatingFloat(v.number()); }
};
template <>
struct ArgFrom<std::string> {
    // Any value is accepted for a string parameter: a non-string is turned into text, while a real
    // string is passed on unchanged.
    static std::string Convert(const ScriptValue& v) { return v.isString() ? v.string() : v.ToString(); }
};
template <class E>
requires std::is_enum_v<E>
struct ArgFrom<E> {
    static E Convert(const ScriptValue& v) { return static_cast<E>(SaturatingInt(v.number())); }
};
template <class T>
struct ArgFrom<Ref<T>> {
    static Ref<T> Convert(const ScriptValue& v) {
        Ref<T> r;
        // Uses the same assign as a field, so a script may pass the component itself or its game
        // object. The result is not checked: a value that does not fit reaches the method as a
        // null reference.
        ValueTypeFor<Ref<T>>()->assign(&r, v.object());
        return r;
    }
};
// The Ref is a temporary and the method gets a bare pointer, possibly null, so a component method
// with a pointer parameter has to allow for null.
template <class T>
struct ArgFrom<T*> {
    static T* Convert(const ScriptValue& v) { return ArgFrom<Ref<T>>::Convert(v).get(); }
};
template <class T>
struct ValueTypeOf<T*> {
    static const ValueType* Get() { return ValueTypeFor<Ref<T>>(); }
};

// False for a type that merely inherits an ordinary Reflect, since that one takes the base's
// TypeBuilder, which is unrelated to TypeBuilder<T>. The base's fields, already copied by
// Describe, are therefore not added a second time.
template <class T>
concept HasReflect = requires(TypeBuilder<T>& b) {
    T::Reflect(b);
};

namespace reflection_detail {
template <class T>
std::unique_ptr<TypeInfo> Describe(const char* name, const TypeInfo* base) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->base = base;
    // Copies what the base has at this moment; anything added to the base's description later
    // would not reach T. T's own entries are appended after these, an order FindMethod relies on.
    if (base) {
        info->order = base->order;
        info->fields = base->fields;
        info->methods = base->methods;
    }
    // Decided at compile time, because `new T()` does not compile for an abstract class.
    if constexpr (std::is_abstract_v<T>) {
        info->abstract = true;
    } else {
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    }
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    // The type of &T::FixedUpdate names the class that declares the function, so it differs from
    // Component's once T or a class between them overrides it. If Enemy overrides Update and Boss
    // derives from Enemy without doing so, &Boss::Update is a pointer to a member of Enemy and
    // Boss still gets the flag. The hooks must be accessible and not overloaded for this to
    // compile.
    info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info->hasTriggerEnter = !std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>;
    info->hasTriggerStay = !std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>;
    info->hasTriggerExit = !std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>;
    info->hasCollisionEnter = !std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(Collision&)>;
    return info;
}
// One pointer per type, shared by all source files because it is inline. It starts as null before
// any code runs, so TypeOf can test it even during static initialisation.
template <class T>
struct TypeSlot {
    static inline const TypeInfo* info = nullptr;
};
}  // namespace reflection_detail

// Registers component type T under `name`, with base type B already registered (or Component).
// T::Reflect(TypeBuilder<T>&) declares its fields, methods and execution order.
template <class T, class B = Component>
const TypeInfo& RegisterType(const char* name) {
    // The first registration wins: a second call returns the stored description and ignores its
    // name and base.
    if (reflection_detail::TypeSlot<T>::info) return *reflection_detail::TypeSlot<T>::info;
    const TypeInfo* base = nullptr;
    // Component is the root and has no base. For other types TypeOf<B>() registers the base on the
    // spot if needed, but then with Component as that base's own base, so deeper chains must be
    // registered from the top down.
    if constexpr (!std::is_same_v<T, Component>) base = &TypeOf<B>();
    auto info = reflection_detail::Describe<T>(name, base);
    if constexpr (HasReflect<T>) {
        TypeBuilder<T> b(*info);
        T::Reflect(b);
    }
    TypeInfo& stored = TypeRegistry::Instance().Add(std::move(info));
    // Set only after Reflect has run, so Reflect must not ask for TypeOf<T>() itself: it would
    // find the slot empty and begin registering T again.
    reflection_detail::TypeSlot<T>::info = &stored;
    return stored;
}

// The registered description of T; a type never registered by name is registered on first use.
template <class T>
const TypeInfo& TypeOf() {
    if (const TypeInfo* t = reflection_detail::TypeSlot<T>::info) return *t;
    static const std::string name = reflection_detail::ShortTypeName(typeid(T));
    // Registers with the default base, Component. A type that derives from another reflected
    // component would lack that one's fields and methods here, so it needs its own RegisterType<T,
    // B> call before its first use.
    return RegisterType<T>(name.c_str());
}

}  // namespace platform
