#pragma once
// What draws the frame. The RenderSystem calls it once per frame, last;
// game code never depends on which renderer is in use (headless runs use
// NullRenderer, which draws nothing).

#include <string>

#include "engine/render/PixelImage.h"

class RenderSystem;

class Renderer {
public:
    virtual ~Renderer() = default;

    // Once per frame after LateUpdate. Reads the scene through `system`
    // (cameras, meshes, lights, canvases); must not change game state.
    virtual void Render(RenderSystem& system) {}
    // The frame just rendered; false (and `out` untouched) when there is none.
    virtual bool ReadPixels(PixelImage& out) { return false; }
    // Writes the frame just rendered as a PNG; false with a logged message on failure.
    virtual bool SaveScreenshot(const std::string& path) { return false; }
    // Size of the frame in pixels; 0 when nothing is drawn.
    virtual int width() const { return 0; }
    virtual int height() const { return 0; }
};
