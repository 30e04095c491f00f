/*
 * Decodes PNG bytes into RGBA textures and ties sprite names to them. Load serves the asset
 * library through Decode, while a SpriteName gets its texture either when content is loaded or
 * later, on the first call to Picture(). The ValueType at the end lets content, cloning and
 * scripts handle a sprite as a string.
 */
#include "platform/render/Texture.h"

#include <nlohmann/json.hpp>

#include "platform/content/AssetLibrary.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace platform {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), rgba_(std::move(rgba)) {}

// Reads the header first, so the size is checked before memory for the pixels is taken. On failure
// `out` keeps its old value and `error` says why.
bool Texture::Decode(const std::string& bytes, Texture& out, std::string& error) {
    // Larger pictures than this are a mistake in the content, not something to allocate for.
    constexpr int kMaxSide = 4096;
    int w = 0, h = 0, channels = 0;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    // stb takes the length as an int; the cap keeps the cast in range.
    int size = static_cast<int>(std::min<size_t>(bytes.size(), 1u << 30));
    if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
        const char* why = stbi_failure_reason();
        error = std::string("not a PNG picture (") + (why ? why : "unreadable") + ")";
        return false;
    }
    // A side of exactly 4096 passes, so the largest picture takes 4096 x 4096 x 4 bytes, or 64
    // MiB.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "a PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels (at most " +
                std::to_string(kMaxSide) + " a side)";
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds, so a 2 x 3 picture gives 24 bytes;
    // `channels` still reports the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = std::string("a broken PNG picture (") + (why ? why : "unreadable") + ")";
        return false;
    }
    // The pixels are copied, so stb's buffer can be freed right after.
    out = Texture(w, h, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(w) * h * 4));
    stbi_image_free(pixels);
    return true;
}

std::shared_ptr<Asset> Texture::Load(const AssetRequest& request) {
    if (!request.bytes) {
        request.error("", "no such picture file");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    std::string problem;
    if (!Decode(*request.bytes, *texture, problem)) {
        // Decode's messages are worded to follow this prefix, as in "the picture is a broken PNG
        // picture (...)".
        request.error("", "the picture is " + problem);
        return nullptr;
    }
    return texture;
}

// The match is exact, case included: "circle" is a shape, "Circle" a picture.
bool SpriteName::IsShape(std::string_view name) {
    for (std::string_view shape : {"", "rounded", "panel", "circle", "Knob", "UISprite", "Background"})
        if (name == shape) return true;
    return false;
}

// The result is kept in the mutable `texture`. While that stays null, the next call tries again.
const std::shared_ptr<const Texture>& SpriteName::Picture() const {
    if (!texture && !IsShape(name))
        if (AssetLibrary* library = AssetLibrary::active()) texture = library->Get<Texture>(name);
    return texture;
}

const ValueType* ValueTypeOf<SpriteName>::Get() {
    static const ValueType* t = [] {
        auto* v = new ValueType;
        v->kind = ValueKind::String;
        v->name = "sprite";
        v->load = [](void* d, const nlohmann::json& j, LoadContext& c, const std::string& p) {
            auto& sprite = *static_cast<SpriteName*>(d);
            if (!j.is_string()) return c.Error(p, "expected a sprite name (a shape or a picture under textures/)");
            // Assigning a whole new SpriteName also drops the texture of the previous name.
            sprite = SpriteName(j.get<std::string>());
            if (!SpriteName::IsShape(sprite.name))
                sprite.texture =
                    std::dynamic_pointer_cast<const Texture>(c.LoadAsset(Texture::kAssetKind, sprite.name, p));
        };
        // The clone shares the texture pointer; no pixels are copied.
        v->clone = [](void* d, const void* s, const CloneMap&) {
            *static_cast<SpriteName*>(d) = *static_cast<const SpriteName*>(s);
        };
        v->get = [](const void* p) { return ScriptValue(static_cast<const SpriteName*>(p)->name); };
        // A script sets just the name, which leaves the texture null until Picture() loads it. A
        // value that is not a string is refused and the sprite stays as it was.
        v->set = [](void* p, const ScriptValue& s) {
            if (!s.isString()) return false;
            *static_cast<SpriteName*>(p) = SpriteName(s.string());
            return true;
        };
        return v;
    }();
    return t;
}

}  // namespace platform
