/*
 * Installs a sink in Debug that sorts incoming messages into errors and warnings and drops other
 * levels. Messages arrive as views and are copied into strings, so they can be read later. The
 * sink holds this object's address, hence no copying. Destruction sets an empty sink rather than
 * the previous one, so captures must not be nested.
 */
#pragma once
// Collects what the engine logs while it is alive.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

class ScopedLogCapture {
public:
    ScopedLogCapture() {
        Debug::SetSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
            if (level == LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    ~ScopedLogCapture() { Debug::SetSink({}); }
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    bool ErrorContains(std::string_view text) const { return Contains(errors, text); }
    bool WarningContains(std::string_view text) const { return Contains(warnings, text); }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    static bool Contains(const std::vector<std::string>& lines, std::string_view text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};
