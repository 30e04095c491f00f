#pragma once
#include "platform/backend/gl/Gl.h"

namespace platform {

// An off-screen colour and depth target, for screenshots from a hidden window and the scaled
// world. The colour is a texture, so it can be drawn stretched over another target.
class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)creates it at this size; false when the driver refuses the combination.
    bool Resize(int width, int height);
    void Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }
    int width() const { return width_; }
    int height() const { return height_; }
    GLuint colorTexture() const { return color_; }

private:
    void Free();
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace platform
