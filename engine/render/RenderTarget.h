#pragma once
// An offscreen framebuffer: a colour texture (sampled by later passes) and a
// depth buffer, or a multisampled pair resolved into another target.

#include <epoxy/gl.h>

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Recreates the buffers when the size or sample count differs; false when incomplete.
    bool Ensure(int width, int height, int samples, bool depth);
    void Bind() const;
    // Copies the colour into `into` (resolving samples) or the default framebuffer (0).
    void BlitTo(GLuint framebuffer, int width, int height) const;
    void Release();

    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }  // 0 when multisampled
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint fbo_ = 0, color_ = 0, colorSamples_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool hasDepth_ = false;
};
