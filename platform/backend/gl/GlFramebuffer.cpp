/*
 * Creates an off-screen target from a framebuffer with an RGBA8 colour and a 24-bit depth
 * renderbuffer. Asking for the current size again returns early and binds nothing, so Bind has to
 * be called before drawing.
 */
#include "platform/backend/gl/GlFramebuffer.h"

namespace platform {

GlFramebuffer::~GlFramebuffer() { Free(); }

void GlFramebuffer::Free() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    // glDeleteRenderbuffers ignores zero names, so this also works before the first Resize.
    GLuint buffers[] = {color_, depth_};
    glDeleteRenderbuffers(2, buffers);
    // Zeroed names keep a second Free, such as the destructor's, from deleting anything again.
    framebuffer_ = color_ = depth_ = 0;
}

bool GlFramebuffer::Resize(int width, int height) {
    if (framebuffer_ && width == width_ && height == height_) return true;
    Free();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace platform
