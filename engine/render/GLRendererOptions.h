#pragma once
// Choices for the OpenGL renderer.

#include <string>

struct GLRendererOptions {
    int msaaSamples = 4;  // 0 for none; smooths the low-poly edges
    // Blit and swap at the end of Render. Off when the caller presents
    // itself (benchmarks timing the renderer alone).
    bool present = true;
    std::string contentDirectory;  // where texture and sprite paths start
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string boldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};
