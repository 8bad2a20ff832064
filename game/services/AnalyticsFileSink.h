#pragma once
// The local analytics back end: one JSON line per event, appended to
// analytics.jsonl in the data folder:
//
//   {"time":"2024-05-02T10:00:00.000Z","name":"UserStarted_1"}
//
// With the player's consent a line also carries "id", a random identifier of
// this installation kept in the preference store; without it, none. The
// file is only ever appended to and each line is flushed as it is written, so
// a killed run loses at most the line in flight. A line that would take the
// file past 1 MiB first rotates it: analytics.jsonl becomes analytics.1.jsonl,
// the older ones move up by one, and the oldest beyond `kKeptFiles` goes.
// A file that cannot be written is reported once; events still reach the
// debug log through CustomAnalytics.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/services/IAnalyticsService.h"

class AnalyticsFileSink : public IAnalyticsService {
public:
    static constexpr std::uintmax_t kMaxBytes = 1024 * 1024;
    static constexpr int kKeptFiles = 4;  // rotated files besides the current one

    explicit AnalyticsFileSink(std::filesystem::path dataDir, std::uintmax_t maxBytes = kMaxBytes);

    void SetConsent(bool consent) override { consent_ = consent; }
    void LogEvent(const std::string& name) override;

    const std::filesystem::path& path() const { return path_; }
    // analytics.N.jsonl beside it.
    std::filesystem::path RotatedPath(int n) const;

private:
    bool EnsureOpen();
    void Rotate();
    static std::string InstallId();

    std::filesystem::path dir_;
    std::filesystem::path path_;
    std::uintmax_t maxBytes_;
    std::ofstream file_;
    std::uintmax_t size_ = 0;  // bytes in the current file
    bool consent_ = false;
    bool failed_ = false;      // reported once
};
