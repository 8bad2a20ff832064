#pragma once
// The size of the drawable surface in pixels. The window sets it when it opens
// and on resize; headless runs and tests set it by code. Default 1280 x 720.

#include <cstdint>

class Screen {
public:
    static int32_t width() { return width_; }
    static int32_t height() { return height_; }
    // Sizes below 1 pixel are ignored with a warning.
    static void SetSize(int32_t width, int32_t height);
    static void Reset() { width_ = 1280; height_ = 720; dpi_ = 160; }
    // Pixels per inch of the display; 160 (one pixel per density-independent
    // unit) where the platform gives none. Values of 0 or less are ignored.
    static float dpi() { return dpi_; }
    static void dpi(float value) { if (value > 0) dpi_ = value; }
    // Whether the window fills the display (F11 in the desktop build).
    static bool fullScreen() { return fullScreen_; }
    static void fullScreen(bool value) { fullScreen_ = value; }

private:
    static inline int32_t width_ = 1280;
    static inline int32_t height_ = 720;
    static inline bool fullScreen_ = false;
    static inline float dpi_ = 160;
};
