#pragma once
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <string_view>

#include "platform/content/Asset.h"
#include "platform/math/Color.h"

namespace platform {

class Shader;
class Texture;
struct AssetRequest;

// A shader name and the values it is drawn with: float, int and colour properties and keywords,
// by name. Renderers share a material asset; MeshRenderer::material() copies it per renderer.
class Material : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    static constexpr const char* kColorProperty = "_Color";

    Material();
    explicit Material(std::string shaderName);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    const std::string& shaderName() const { return shaderName_; }
    void SetShaderName(std::string name) { shaderName_ = std::move(name); }
    // The registered shader, or null when its name is unknown.
    const Shader* shader() const;

    // The main colour ("_Color").
    Color color() const { return GetColor(kColorProperty); }
    void SetColor(const Color& c) { SetColor(kColorProperty, c); }

    void SetFloat(std::string_view property, float value);
    void SetInt(std::string_view property, int value);
    void SetColor(std::string_view property, const Color& value);
    // An absent property reads 0 (black for colours).
    float GetFloat(std::string_view property) const;
    int GetInt(std::string_view property) const;
    Color GetColor(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    // The picture drawn over the mesh's UVs (times the colour), repeated `_Tiling` times across
    // them (default once); null: the colour alone.
    const std::shared_ptr<const Texture>& mainTexture() const { return mainTexture_; }
    void SetMainTexture(std::shared_ptr<const Texture> t) { mainTexture_ = std::move(t); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, int, std::less<>>& ints() const { return ints_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::set<std::string, std::less<>>& keywords() const { return keywords_; }

    // content/materials/NAME.json: { "shader", "color", "texture", "floats", "ints", "colors",
    // "keywords" }; "texture" names a picture under content/textures/.
    static std::shared_ptr<Asset> Load(const AssetRequest& request);

private:
    std::string shaderName_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, Color, std::less<>> colors_;
    std::set<std::string, std::less<>> keywords_;
    std::shared_ptr<const Texture> mainTexture_;
};

}  // namespace platform
