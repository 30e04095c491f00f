#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Index and generation of a slot in the object table; a stale generation reads as null.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything a weak handle can point at: game objects and components.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // The object behind an id, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

private:
    ObjectId id_;
    std::string name_;
};

}  // namespace platform
