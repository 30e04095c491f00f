#include "platform/backend/gl/GlTextureCache.h"

#include "platform/render/Texture.h"

namespace platform {

GlTextureCache::~GlTextureCache() {
    for (auto* map : {&clamped_, &repeated_})
        for (auto& [texture, e] : *map)
            if (e.id) glDeleteTextures(1, &e.id);
}

GLuint GlTextureCache::Get(const std::shared_ptr<const Texture>& texture, bool repeat) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return 0;
    Entry& e = (repeat ? repeated_ : clamped_)[texture.get()];
    // A different picture at a freed one's address must not show the old pixels.
    if (e.id && e.source.lock() == texture) return e.id;
    if (!e.id) glGenTextures(1, &e.id);
    e.source = texture;
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Filtered within the nearest mip level: half the lookups of blending two levels, which a
    // software GPU pays at every pixel of the ground, for no difference one can see.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.id;
}

void GlTextureCache::Collect() {
    for (auto* map : {&clamped_, &repeated_})
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.source.expired()) {
                if (it->second.id) glDeleteTextures(1, &it->second.id);
                it = map->erase(it);
            } else {
                ++it;
            }
        }
}

}  // namespace platform
