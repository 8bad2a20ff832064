#pragma once
// Collects the errors logged while it lives.

#include <string>
#include <vector>

#include "engine/core/Debug.h"

class LogCapture {
public:
    LogCapture() {
        Debug::SetSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
    }
    ~LogCapture() { Debug::SetSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Errors that name a content file ("content/..."): the loader's own messages.
    std::vector<std::string> ContentErrors() const {
        std::vector<std::string> out;
        for (const auto& e : errors)
            if (e.find("content/") != std::string::npos) out.push_back(e);
        return out;
    }

    std::vector<std::string> errors;
};
