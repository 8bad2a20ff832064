#pragma once
// Collects what the engine logs while it lives, by level, so a test can check
// that a fault was reported (and how often) without printing it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"

class LogCapture {
public:
    LogCapture() {
        Debug::SetSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
            else if (level == LogLevel::Warning) warnings.emplace_back(m);
            else infos.emplace_back(m);
            if (level != LogLevel::Info) problems.emplace_back(m);
        });
    }
    ~LogCapture() { Stop(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Ends the capture early; what was caught stays readable.
    void Stop() {
        if (capturing_) Debug::SetSink({});
        capturing_ = false;
    }

    bool ErrorContains(std::string_view text) const { return Contains(errors, text); }
    bool WarningContains(std::string_view text) const { return Contains(warnings, text); }
    bool InfoContains(std::string_view text) const { return Contains(infos, text); }

    // Errors that name a content file ("content/..."): the scene loader's own messages.
    std::vector<std::string> ContentErrors() const {
        std::vector<std::string> out;
        for (const auto& e : errors)
            if (e.find("content/") != std::string::npos) out.push_back(e);
        return out;
    }

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<std::string> infos;
    std::vector<std::string> problems;  // warnings and errors, in the order logged

private:
    static bool Contains(const std::vector<std::string>& lines, std::string_view text) {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    bool capturing_ = true;
};
