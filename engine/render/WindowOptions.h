#pragma once
// How the game window is created.

#include <string>

struct WindowOptions {
    int width = 1280;   // window size in screen points; the drawable may be larger on high-DPI screens
    int height = 720;
    std::string title;
    bool hidden = false;     // tests and screenshots: no window on screen, rendering still works
    bool resizable = true;
    bool fullscreen = false;  // desktop-sized borderless full screen
    bool vsync = true;
    bool gles = false;  // an OpenGL ES 3.0 context (phones) instead of desktop GL 3.3 core
};
