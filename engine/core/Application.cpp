/*
 * Hands a quit request to one handler shared by the whole process, or logs it when none is set.
 */
#include "engine/core/Application.h"

#include "engine/core/Debug.h"

namespace {
Application::QuitHandler& Handler() {
    static Application::QuitHandler handler;
    return handler;
}
}  // namespace

void Application::Quit() {
    if (Handler()) {
        Handler()();
        return;
    }
    Debug::Log("quit asked for; this run has no quit handler");
}

void Application::SetQuitHandler(QuitHandler handler) { Handler() = std::move(handler); }
