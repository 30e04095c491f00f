#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Asset.h"
#include "platform/content/Reflection.h"

namespace platform {

struct AssetRequest;

// A picture from content/textures/NAME.png, decoded to RGBA (8 bits a channel, top row first).
// UI images draw it as their sprite; a material draws it over its mesh's UVs.
class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";

    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // Decodes a PNG file's bytes; false with stb's reason when they are not a picture.
    static bool Decode(const std::string& bytes, Texture& out, std::string& error);
    static std::shared_ptr<Asset> Load(const AssetRequest& request);

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
};

// What a UI image shows: one of the shapes the painter draws itself ("rounded", "panel",
// "circle", ...; empty is a plain rectangle) or, by any other name, the picture
// content/textures/NAME.png. Content naming a picture that is missing or broken fails to load.
struct SpriteName {
    std::string name;
    // The picture, once loaded; null for the shapes.
    mutable std::shared_ptr<const Texture> texture;

    SpriteName() = default;
    SpriteName(std::string n) : name(std::move(n)) {}  // NOLINT: a sprite is named in code as in content
    SpriteName(const char* n) : name(n) {}             // NOLINT
    bool operator==(std::string_view other) const { return name == other; }
    bool empty() const { return name.empty(); }
    const char* c_str() const { return name.c_str(); }
    // Whether the name is a shape of the painter's rather than a picture.
    static bool IsShape(std::string_view name);
    // The picture, loaded from the running game's content if it was named after loading.
    const std::shared_ptr<const Texture>& Picture() const;
};

template <>
struct ValueTypeOf<SpriteName> {
    static const ValueType* Get();
};

}  // namespace platform
