/*
 * Hands an address to the installed handler if there is one, otherwise to SDL_OpenURL, and reports
 * whether it was taken.
 */
#include "engine/core/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Debug.h"

namespace {
UrlOpener::Handler& Installed() {
    // A function-local static is built on first use, so SetHandler also works during another
    // file's static initialisation.
    static UrlOpener::Handler handler;
    return handler;
}

bool PlatformOpen(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Debug::LogWarning("could not open " + url + ": " + SDL_GetError());
    return false;
}
}  // namespace

bool UrlOpener::Open(const std::string& url) {
    if (url.empty()) {
        Debug::LogWarning("no address to open");
        return false;
    }
    if (const Handler& handler = Installed()) return handler(url);
    return PlatformOpen(url);
}

void UrlOpener::SetHandler(Handler handler) { Installed() = std::move(handler); }
