#pragma once
// The game's SDL2 window and its OpenGL context (3.3 core on desktop,
// ES 3.0 when asked). The app owns the event loop: it hands window events to
// HandleEvent, toggles full screen on F11 and pauses its clock while
// ShouldPause() is true. Screen's size follows the window's drawable.

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/WindowOptions.h"

class Window {
public:
    // Null when there is no display or no suitable GL context; `error` says why.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void MakeCurrent();
    void SwapBuffers();
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // Takes a window event of this window; returns true when it was one.
    bool HandleEvent(const SDL_Event& event);
    // Minimised, or in the background while `onFocusLoss`: the app stops its game clock.
    bool ShouldPause(bool onFocusLoss = true) const { return minimized_ || (onFocusLoss && !focused_); }

    // Size of the GL drawable in pixels (larger than the window on high-DPI screens).
    void GetDrawableSize(int& width, int& height) const;
    void GetWindowSize(int& width, int& height) const;
    // Drawable pixels per window point (1 on ordinary screens).
    float pixelScale() const;

    bool gles() const { return gles_; }
    uint32_t windowId() const;

private:
    Window() = default;
    // Screen (what the UI and input read) follows the drawable size.
    void PublishSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
    bool minimized_ = false;
    bool focused_ = true;
    bool videoInitialised_ = false;
};
