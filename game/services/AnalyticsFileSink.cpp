/*
 * Appends analytics events as JSON lines and keeps the current file within a size limit. LogEvent
 * builds the line, opens the file through EnsureOpen on first use, rotates when the line would not
 * fit, then writes and flushes. Rotate leaves the stream closed, so EnsureOpen must run again
 * before the write. A failed open or write sets failed_ for good, and later events return early.
 */
#include "game/services/AnalyticsFileSink.h"

#include <nlohmann/json.hpp>

#include <random>

#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/WallClock.h"

namespace fs = std::filesystem;

AnalyticsFileSink::AnalyticsFileSink(fs::path dataDir, std::uintmax_t maxBytes)
    : dir_(std::move(dataDir)), path_(dir_ / "analytics.jsonl"), maxBytes_(maxBytes) {}

fs::path AnalyticsFileSink::RotatedPath(int n) const { return dir_ / ("analytics." + std::to_string(n) + ".jsonl"); }

void AnalyticsFileSink::LogEvent(const std::string& name) {
    nlohmann::ordered_json line = {{"time", WallClock::FormatIso8601Utc(WallClock::NowUtcTicks())}, {"name", name}};
    if (consent_) line["id"] = InstallId();
    // Invalid UTF-8 in the name is replaced; dump's default would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";

    if (!EnsureOpen()) return;
    // With a limit of 100, 70 + 30 still fits and 80 + 30 rotates. An empty file takes a line of
    // any length.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        Rotate();
        if (!EnsureOpen()) return;
    }
    file_ << text;
    file_.flush();
    if (!file_) {
        Debug::LogError("analytics: could not write " + path_.string() + "; events go to the debug log only");
        failed_ = true;
        file_.close();
        return;
    }
    size_ += text.size();
}

bool AnalyticsFileSink::EnsureOpen() {
    if (failed_) return false;
    if (file_.is_open()) return true;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    file_.open(path_, std::ios::out | std::ios::app | std::ios::binary);
    if (!file_) {
        Debug::LogError("analytics: cannot open " + path_.string() + " for appending; events go to the debug log only");
        failed_ = true;
        return false;
    }
    // Lines left by an earlier run count towards the limit.
    const std::uintmax_t size = fs::file_size(path_, ec);
    size_ = ec ? 0 : size;
    return true;
}

void AnalyticsFileSink::Rotate() {
    file_.close();
    std::error_code ec;
    fs::remove(RotatedPath(kKeptFiles), ec);
    // Highest number first, so each name is vacated before the next file takes it: 3 to 4, 2 to 3,
    // 1 to 2.
    for (int n = kKeptFiles - 1; n >= 1; --n)
        if (fs::exists(RotatedPath(n), ec)) fs::rename(RotatedPath(n), RotatedPath(n + 1), ec);
    fs::rename(path_, RotatedPath(1), ec);
    if (ec) Debug::LogWarning("analytics: could not rotate " + path_.string() + " (" + ec.message() + "); appending to it");
    size_ = 0;
}

std::string AnalyticsFileSink::InstallId() {
    std::string id = PlayerPrefs::GetString(PrefKeys::AnalyticsInstallId, "");
    if (!id.empty()) return id;
    std::random_device device;
    // Two 32-bit draws make one 64-bit seed.
    std::mt19937_64 bits(static_cast<uint64_t>(device()) << 32 ^ device());
    static constexpr char hex[] = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += hex[bits() & 15];
    PlayerPrefs::SetString(PrefKeys::AnalyticsInstallId, id);
    return id;
}
