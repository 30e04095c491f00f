#pragma once
#include <cassert>
#include <cstddef>
#include <type_traits>

#include "platform/scene/Object.h"

namespace platform {

// Weak handle to a game object or component: reads null once the target is destroyed.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.get()) {}

    T* get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Dereferenced(); }
    T& operator*() const { return *Dereferenced(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = {}; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    // Code that may meet an empty or stale reference tests it first; content references are
    // checked when they load. Getting here without a target is a fault of the engine or game code.
    T* Dereferenced() const {
        T* p = get();
        assert((p || id_ == ObjectId{}) && "a Ref whose object was destroyed is used");
        assert(p && "an empty Ref is used");
        return p;
    }

    ObjectId id_;
};

}  // namespace platform
