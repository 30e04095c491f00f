#pragma once
#include <memory>
#include <unordered_map>

#include "platform/backend/gl/Gl.h"

namespace platform {

class Texture;

// Pictures on the GPU, uploaded on first use with mipmaps; a picture that is gone is freed.
class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture object (0 for null); `repeat` wraps the UVs (ground tiles) rather than clamping
    // them (sprites, whose edges must not bleed into each other).
    GLuint Get(const std::shared_ptr<const Texture>& texture, bool repeat);
    void Collect();

private:
    struct Entry {
        GLuint id = 0;
        std::weak_ptr<const Texture> source;
    };
    std::unordered_map<const Texture*, Entry> clamped_, repeated_;
};

}  // namespace platform
