#pragma once
// The engine's debug log: one line per message on standard error, with a level.
// Tests can install a sink to see what was logged.

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Warning, Error };

class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Receives every message in addition to standard error; empty to remove.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void SetSink(Sink sink);
    // Messages below this level are not printed (the sink still sees them).
    static void SetPrintLevel(LogLevel level);
};
