#pragma once
// Ending the run from game code (the exit dialog's Yes). The executable
// installs the handler that closes it; without one a request is logged and
// ignored, so tests and tools are never closed by the game.

#include <functional>

class Application {
public:
    static void Quit();

    using QuitHandler = std::function<void()>;
    // An empty handler restores the default.
    static void SetQuitHandler(QuitHandler handler);
};
