/*
 * Owns an SDL window with its OpenGL context and keeps the engine's Screen informed of its pixel
 * size and full screen state. Create sets up video, window and context in that order and gives
 * back null with a message if a step fails. After that, HandleEvent follows minimizing, focus and
 * size changes from the SDL events passed to it.
 */
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include "engine/core/Debug.h"
#include "engine/input/Screen.h"

namespace {
// Callers may pass null when they do not want the message.
void SetError(std::string* error, const std::string& message) {
    if (error) *error = message;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    // Owned from the start, so an early return runs the destructor, which releases just what has
    // been set up so far.
    std::unique_ptr<Window> w(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, std::string("no video device: ") + SDL_GetError());
        return nullptr;
    }
    w->videoInitialised_ = true;
    w->gles_ = options.gles;

    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both. The reset drops values left by earlier code.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The scene is drawn into the renderer's own buffers; the window only
    // receives the finished frame, so it needs no depth buffer of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        SetError(error, std::string("cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        SetError(error, std::string("cannot create an OpenGL ") + (options.gles ? "ES 3.0" : "3.3 core") +
                            " context: " + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The query reads the current context, so it has to follow SDL_GL_MakeCurrent. The result is
    // ten times the major version plus the minor: 3.2 comes back as 32, which fails the desktop
    // minimum of 33.
    const int version = epoxy_gl_version();
    if (version < (options.gles ? 30 : 33)) {
        SetError(error, "OpenGL version " + std::to_string(version / 10) + "." + std::to_string(version % 10) +
                            " is too old");
        return nullptr;
    }
    // Adaptive vsync first; plain vsync where it is not offered.
    if (options.vsync) {
        // SDL returns nonzero when the driver refuses interval -1, and the ordinary interval of 1
        // is then requested.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    Uint32 state = SDL_GetWindowFlags(w->window_);
    w->minimized_ = (state & SDL_WINDOW_MINIMIZED) != 0;
    // Focus arrives as an event a moment after the window maps; until then
    // the game counts as focused so it does not start paused.
    w->focused_ = true;
    w->PublishSize();
    Screen::fullScreen(w->fullscreen_);
    return w;
}

// Releases in reverse order of creation, the context before its window and the video subsystem
// last. The subsystem is left only if Create entered it, which keeps SDL's reference count
// balanced.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::ToggleFullscreen() {
    const Uint32 mode = fullscreen_ ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window_, mode) != 0) {
        Debug::LogWarning(std::string("full screen switch failed: ") + SDL_GetError());
        return;
    }
    // The flag flips after SDL has agreed, so a failed switch leaves it and Screen as they were.
    fullscreen_ = !fullscreen_;
    Screen::fullScreen(fullscreen_);
    PublishSize();
}

void Window::PublishSize() {
    int w = 0, h = 0;
    GetDrawableSize(w, h);
    // An empty drawable is not published, so Screen keeps its last usable size.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
}

// True means the event belonged to this window, even when its kind changes nothing here. Other
// events return false and leave the state alone.
bool Window::HandleEvent(const SDL_Event& event) {
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != windowId()) return false;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: PublishSize(); break;
        default: break;
    }
    return true;
}

// The drawable size is in pixels and the window size in SDL's own units; on a high-density display
// they can differ.
void Window::GetDrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::GetWindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

// Pixels per window unit, taken from the widths: 2560 over 1280 gives 2. A width of zero gives 1
// instead of a division by zero.
float Window::pixelScale() const {
    int w = 0, h = 0, dw = 0, dh = 0;
    GetWindowSize(w, h);
    GetDrawableSize(dw, dh);
    return w > 0 ? static_cast<float>(dw) / static_cast<float>(w) : 1.0f;
}

uint32_t Window::windowId() const { return SDL_GetWindowID(window_); }
