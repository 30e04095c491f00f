#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/math/Color.h"

namespace platform {
class Material;
}

namespace game {

enum class PropertyType { Float = 0, Bool = 1, Color = 2 };

// Where a property's partner in the next step sits: step, shader entry and property indices in
// the same cycle (-1: no partner). Indices, so that replacing an entry never leaves a dangling link.
struct ShaderPropertyLink {
    int step = -1;
    int shader = -1;
    int property = -1;
    bool operator==(const ShaderPropertyLink&) const = default;
};

// One value set on materials under `name`: a float, a colour, or an integer 0/1 with an optional
// keyword switched by it.
struct ShaderProperty {
    std::string name;
    PropertyType type = PropertyType::Float;
    platform::Color colorDefault = platform::Color::white();
    float floatDefault = 0;
    bool boolean = false;
    std::string keyword;
    // Filled while a cycle plays; not part of the content.
    ShaderPropertyLink _nextInCycle;

    // Sets the value `t` of the way to `linked` (itself when it has no partner) on `material`.
    void Apply(platform::Material& material, float t, const ShaderProperty& linked) const;

    static void Reflect(platform::StructBuilder<ShaderProperty>& b);
};

struct ShaderPropertyGroup {
    std::string groupName;
    std::vector<ShaderProperty> properties;

    static void Reflect(platform::StructBuilder<ShaderPropertyGroup>& b);
};

// The properties a step sets on a set of materials that share one shader.
struct ShaderData {
    // Finds a property's partner, or null.
    using LinkResolver = std::function<const ShaderProperty*(const ShaderPropertyLink&)>;

    std::string shaderName;
    std::vector<std::shared_ptr<platform::Material>> materials;
    ShaderPropertyGroup shaderPropertyGroups;

    // Every property on every material, `t` of the way to its partner.
    void Apply(float t, const LinkResolver& partner) const;
    // The entry's own values.
    void ApplyDefault() const;
    // Every distinct shared material drawn by an active renderer with this entry's shader.
    void AutoPopulateMaterials();

    static void Reflect(platform::StructBuilder<ShaderData>& b);
};

}  // namespace game

template <>
struct platform::EnumNames<game::PropertyType> {
    static std::vector<std::pair<std::string, int>> Get() { return {{"Float", 0}, {"Bool", 1}, {"Color", 2}}; }
};
