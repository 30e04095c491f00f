/*
 * Holds a shader name, property values and keywords, and builds materials from JSON. Load starts
 * from a default material and overwrites it field by field, reporting problems to an
 * AssetRequestContext and carrying on; only absent data or a top-level value that is not an object
 * gives null. The shader is kept by name and looked up at each shader() call.
 */
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include "platform/content/AssetRequestContext.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace platform {

Material::Material() : Material(Shader::kDefault) {}

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {
    // With this entry in place the main colour reads as white until it is set, not as the Color()
    // that GetColor returns for absent properties.
    colors_[kColorProperty] = Color::white();
}

const Shader* Material::shader() const { return Shader::Find(shaderName_); }

// Each type has its own map, so one name can hold a float and an int side by side, and GetFloat
// does not see a value stored by SetInt.
void Material::SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
void Material::SetInt(std::string_view property, int value) { ints_[std::string(property)] = value; }
void Material::SetColor(std::string_view property, const Color& value) { colors_[std::string(property)] = value; }

// An absent property reads as 0, the same as one set to 0; HasProperty tells them apart.
float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

int Material::GetInt(std::string_view property) const {
    auto it = ints_.find(property);
    return it == ints_.end() ? 0 : it->second;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color() : it->second;
}

bool Material::HasProperty(std::string_view property) const {
    return floats_.count(property) || ints_.count(property) || colors_.count(property);
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }

void Material::DisableKeyword(std::string_view keyword) {
    // Disabling a keyword that is not enabled does nothing.
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(keyword) > 0; }

namespace {

using nlohmann::json;

// A section of the wrong type is reported and skipped, so the other sections still load.
bool ExpectObject(const json& j, const std::string& path, AssetRequestContext& ctx) {
    if (j.is_object()) return true;
    ctx.Error(path, "expected an object of property names and values");
    return false;
}

void LoadProperties(Material& m, const json& data, AssetRequestContext& ctx) {
    if (auto it = data.find("floats"); it != data.end() && ExpectObject(*it, "floats", ctx))
        for (auto p = it->begin(); p != it->end(); ++p) {
            // Starting from 0 means that if the loader writes nothing, the property is still set,
            // to 0, and does not stay absent.
            float v = 0;
            ValueTypeFor<float>()->load(&v, p.value(), ctx, "floats." + p.key());
            m.SetFloat(p.key(), v);
        }
    if (auto it = data.find("ints"); it != data.end() && ExpectObject(*it, "ints", ctx))
        for (auto p = it->begin(); p != it->end(); ++p) {
            int v = 0;
            ValueTypeFor<int>()->load(&v, p.value(), ctx, "ints." + p.key());
            m.SetInt(p.key(), v);
        }
    if (auto it = data.find("colors"); it != data.end() && ExpectObject(*it, "colors", ctx))
        for (auto p = it->begin(); p != it->end(); ++p) {
            Color v;
            ValueTypeFor<Color>()->load(&v, p.value(), ctx, "colors." + p.key());
            m.SetColor(p.key(), v);
        }
}

void LoadKeywords(Material& m, const json& data, AssetRequestContext& ctx) {
    auto it = data.find("keywords");
    if (it == data.end()) return;
    std::vector<std::string> words;
    ValueTypeFor<std::vector<std::string>>()->load(&words, *it, ctx, "keywords");
    for (const std::string& w : words) m.EnableKeyword(w);
}

std::string KnownShaders() {
    std::string out;
    for (const std::string& n : Shader::Names()) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::shared_ptr<Asset> Material::Load(const AssetRequest& request) {
    if (!request.data) return nullptr;
    const json& data = *request.data;
    AssetRequestContext ctx(request);
    if (!data.is_object()) {
        ctx.Error("", "expected a material object { \"shader\": ..., \"color\": ... }");
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    for (auto it = data.begin(); it != data.end(); ++it) {
        // An unknown key is reported but does not stop the load. A new field has to be added to
        // this set as well as read below, or its use is reported as an error.
        static const std::set<std::string> known{"shader", "color", "texture", "floats", "ints", "colors", "keywords"};
        if (!known.count(it.key())) ctx.Error(it.key(), "unknown material field \"" + it.key() + "\"");
    }
    if (auto it = data.find("shader"); it != data.end()) {
        std::string name;
        ValueTypeFor<std::string>()->load(&name, *it, ctx, "shader");
        // An unknown name is reported here yet still stored below, so shader() returns whatever
        // Find gives for it.
        if (!name.empty() && !Shader::Find(name))
            ctx.Error("shader", "unknown shader \"" + name + "\" (known: " + KnownShaders() + ")");
        if (!name.empty()) material->SetShaderName(name);
    }
    if (auto it = data.find("color"); it != data.end()) {
        Color c;
        ValueTypeFor<Color>()->load(&c, *it, ctx, "color");
        material->SetColor(c);
    }
    if (auto it = data.find("texture"); it != data.end()) {
        std::string name;
        ValueTypeFor<std::string>()->load(&name, *it, ctx, "texture");
        // The cast yields null if the asset is absent or is not a Texture, and that null is what
        // SetMainTexture then receives.
        if (!name.empty())
            material->SetMainTexture(
                std::dynamic_pointer_cast<const Texture>(ctx.LoadAsset(Texture::kAssetKind, name, "texture")));
    }
    LoadProperties(*material, data, ctx);
    LoadKeywords(*material, data, ctx);
    return material;
}

}  // namespace platform
