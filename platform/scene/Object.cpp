/*
 * Gives every object an id that can be checked after the object is gone. Construction takes a slot
 * in a shared table and destruction empties it and raises its generation, so Resolve can tell an
 * old id from that of a later tenant. The text form of script values lives here too, because it
 * prints object names.
 */
#include "platform/scene/Object.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "platform/content/ScriptValue.h"

namespace platform {
namespace {

// The object table behind every weak handle. Slot 0 is the null handle.
struct Slot {
    Object* object = nullptr;
    // Starts at 1, so a default id with generation 0 matches no slot in use.
    uint32_t generation = 1;
};

struct ObjectTable {
    // One slot is made up front, so real objects begin at index 1.
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeList;
    size_t live = 0;
};

// Built on first use, so objects created during static initialization find it ready.
ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        // Freed slots are reused, the latest first, so the table grows only when none is free.
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
    ++t.live;
}

Object::~Object() {
    ObjectTable& t = Table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    // An object in slot 5 with generation 1 leaves generation 2 behind, so its old id reads null
    // even when slot 5 is taken again.
    ++s.generation;
    t.freeList.push_back(id_.index);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    const ObjectTable& t = Table();
    // Bounds are tested before the slot is read, so an index beyond the table reads as null.
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

// A value names the object it holds, and only the scene knows objects by name.
std::string ScriptValue::ToString() const {
    std::ostringstream o;
    std::visit(
        [&](const auto& x) {
            using X = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<X, std::monostate>)
                o << "null";
            else if constexpr (std::is_same_v<X, bool>)
                o << (x ? "true" : "false");
            else if constexpr (std::is_same_v<X, double>) {
                // Whole numbers print without a fraction, 3.0 as 3; the limit keeps the cast
                // within range of long long. The rest, infinities and NaN included, print as
                // float.
                if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
                    o << static_cast<long long>(x);
                else
                    o << static_cast<float>(x);
            } else if constexpr (std::is_same_v<X, std::string>)
                o << '"' << x << '"';
            else if constexpr (std::is_same_v<X, Vector3>)
                o << "(" << x.x << ", " << x.y << ", " << x.z << ")";
            else if constexpr (std::is_same_v<X, Color>)
                o << "RGBA(" << x.r << ", " << x.g << ", " << x.b << ", " << x.a << ")";
            else if constexpr (std::is_same_v<X, Quaternion>)
                o << "(" << x.x << ", " << x.y << ", " << x.z << ", " << x.w << ")";
            else if constexpr (std::is_same_v<X, Object*>)
                o << (x ? "object " + x->name() : std::string("null"));
        },
        v);
    return o.str();
}

}  // namespace platform
