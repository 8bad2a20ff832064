#pragma once
// Opens an address (a store page, a policy page) in the platform's browser
// or store. The address goes to SDL_OpenURL as one argument, never through a
// shell, so nothing in it is ever run as a command. Headless runs and tests
// put a recording handler in its place.

#include <functional>
#include <string>

class UrlOpener {
public:
    // Returns whether the platform took the address.
    using Handler = std::function<bool(const std::string& url)>;

    // An empty address is refused with a warning.
    static bool Open(const std::string& url);
    // Replaces the opener; an empty handler restores the platform's.
    static void SetHandler(Handler handler);
};
