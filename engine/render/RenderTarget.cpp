/*
 * Owns the GL objects of one offscreen framebuffer. Ensure builds them, Bind directs drawing into
 * them and BlitTo copies the colour out; Release deletes them and also runs on destruction, so the
 * GL context must still be current then.
 */
#include "engine/render/RenderTarget.h"

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the names makes a second call harmless and forces the next Ensure to build anew.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (colorSamples_) glDeleteRenderbuffers(1, &colorSamples_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = color_ = colorSamples_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
}

// Cheap to call every frame, since matching parameters return early. A rebuild discards the old
// picture and changes the texture name, so colorTexture() must be fetched again afterwards.
bool RenderTarget::Ensure(int width, int height, int samples, bool depth) {
    if (fbo_ && width == width_ && height == height_ && samples == samples_ && depth == hasDepth_) return true;
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    hasDepth_ = depth;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // A renderbuffer cannot be sampled by a shader, so multisampled colour has to go through
    // BlitTo first.
    if (samples > 0) {
        glGenRenderbuffers(1, &colorSamples_);
        glBindRenderbuffer(GL_RENDERBUFFER, colorSamples_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorSamples_);
    } else {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps; with only level 0 the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    }
    if (depth) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth needs the same sample count as the colour, or the framebuffer is incomplete.
        if (samples > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
        else glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is left bound, so call Bind before drawing here.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport is not part of a framebuffer's state and must be set along with it.
    glViewport(0, 0, width_, height_);
}

void RenderTarget::BlitTo(GLuint framebuffer, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    // GL refuses to resolve a multisampled source into a rectangle of another size; scaling works
    // only from a single-sampled target.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                      width == width_ && height == height_ ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
