/*
 * Prints a message to standard error if its level reaches the print level, then passes it to the
 * sink if one is set; both settings live in function-local statics shared by all callers.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace {
Debug::Sink& SinkSlot() {
    static Debug::Sink sink;
    return sink;
}
LogLevel& PrintLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Debug::Log(std::string_view m) { Write(LogLevel::Info, m); }
void Debug::LogWarning(std::string_view m) { Write(LogLevel::Warning, m); }
void Debug::LogError(std::string_view m) { Write(LogLevel::Error, m); }

void Debug::Write(LogLevel level, std::string_view message) {
    // Relies on the enum rising from Info to Error: at print level Warning, Info is skipped and
    // Error printed.
    if (level >= PrintLevel())
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    if (SinkSlot()) SinkSlot()(level, message);
}

void Debug::SetSink(Sink sink) { SinkSlot() = std::move(sink); }
void Debug::SetPrintLevel(LogLevel level) { PrintLevel() = level; }
