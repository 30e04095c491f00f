/*
 * Blends shader values from one step towards the next and writes them onto materials.
 * ShaderData::Apply resolves each property's partner once through the caller's resolver, then has
 * ShaderProperty::Apply write the blended value to each non-null material in the list. A property
 * without a partner is passed in as its own partner, so it keeps its own value at any `t`. The
 * material list has to be filled first, by content or by AutoPopulateMaterials, or nothing is
 * written.
 */
#include "game/effects/ShaderData.h"

#include <algorithm>

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/scene/Scene.h"

namespace game {

using namespace platform;

void ShaderProperty::Apply(Material& material, float t, const ShaderProperty& linked) const {
    float k = Mathf::Clamp01(t);
    switch (type) {
        case PropertyType::Float:
            // Going from 2 to 6 at `t` 0.25 gives 2 + 0.25 * 4 = 3; a `t` of 1.5 is clamped and
            // gives 6.
            material.SetFloat(name, floatDefault + k * (linked.floatDefault - floatDefault));
            break;
        case PropertyType::Color: {
            const Color& a = colorDefault;
            const Color& b = linked.colorDefault;
            material.SetColor(
                name, {a.r + k * (b.r - a.r), a.g + k * (b.g - a.g), a.b + k * (b.b - a.b), a.a + k * (b.a - a.a)});
            break;
        }
        case PropertyType::Bool: {
            // A switch has no halfway value: at 0.99 it is still this step's, and at 1 it becomes
            // the partner's.
            const ShaderProperty& source = t < 1 ? *this : linked;
            material.SetInt(name, source.boolean ? 1 : 0);
            // The keyword goes by this step's own switch for the whole step.
            if (!keyword.empty()) {
                if (boolean)
                    material.EnableKeyword(keyword);
                else
                    material.DisableKeyword(keyword);
            }
            break;
        }
    }
    // Any other type was refused when the content loaded.
}

void ShaderData::Apply(float t, const LinkResolver& partner) const {
    for (const ShaderProperty& p : shaderPropertyGroups.properties) {
        const ShaderProperty* linked = partner ? partner(p._nextInCycle) : nullptr;
        for (const std::shared_ptr<Material>& m : materials)
            if (m) p.Apply(*m, t, linked ? *linked : p);
    }
}

void ShaderData::ApplyDefault() const { Apply(0, nullptr); }

void ShaderData::AutoPopulateMaterials() {
    // Cleared before the lookups, so an unknown shader or a scene without a render system leaves
    // an empty list, not a stale one.
    materials.clear();
    const Shader* shader = Shader::Find(shaderName);
    RenderSystem* system = RenderSystem::Of(Scene::active());
    if (!shader || !system) return;
    // Materials are compared by pointer, so one shared by several renderers is listed once.
    for (Renderer* r : system->renderers())
        for (const std::shared_ptr<Material>& m : r->sharedMaterials())
            if (m && m->shader() == shader && std::find(materials.begin(), materials.end(), m) == materials.end())
                materials.push_back(m);
}

void ShaderProperty::Reflect(StructBuilder<ShaderProperty>& b) {
    b.Field("name", &ShaderProperty::name)
        .Field("type", &ShaderProperty::type)
        .Field("colorDefault", &ShaderProperty::colorDefault)
        .Field("floatDefault", &ShaderProperty::floatDefault)
        .Field("boolean", &ShaderProperty::boolean)
        .Field("keyword", &ShaderProperty::keyword);
}

void ShaderPropertyGroup::Reflect(StructBuilder<ShaderPropertyGroup>& b) {
    b.Field("groupName", &ShaderPropertyGroup::groupName).Field("properties", &ShaderPropertyGroup::properties);
}

void ShaderData::Reflect(StructBuilder<ShaderData>& b) {
    b.Field("shaderName", &ShaderData::shaderName)
        .Field("materials", &ShaderData::materials)
        .Field("shaderPropertyGroups", &ShaderData::shaderPropertyGroups);
}

}  // namespace game
