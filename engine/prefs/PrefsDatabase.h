#pragma once
// The SQLite file behind PlayerPrefs: one table `prefs(key, type, value)`,
// one row per key, every write its own autocommitted statement.
//
// Durability: the file is in WAL mode with synchronous=NORMAL. A commit has
// been appended to the -wal file (in the OS page cache) before the write call
// returns, so a process killed right after a write keeps it; only losing
// power before the next checkpoint's fsync can drop the most recent commits,
// and even then the file stays consistent. FULL would fsync every commit and
// cost milliseconds per SetInt for protection the game does not need.
//
// Not thread-safe: PlayerPrefs owns the only instance and is used from the
// main thread.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

class PrefsDatabase {
public:
    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates `file` and replaces `values` with every entry it holds.
    // A file that cannot be used (not a database, damaged, someone else's
    // schema, unopenable) is moved aside next to itself as
    // `<name>.damaged-YYYYMMDD-HHMMSS[-N]` with its -wal/-shm files, and a
    // fresh empty store takes its place. Logs at most one error. Returns false
    // when no file could be used; `values` is then empty and nothing is saved.
    bool Open(const std::filesystem::path& file, PrefMap& values);
    void Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Each call is one committed statement. A failure is logged once per
    // opened store and otherwise ignored: the caller's memory stays the truth
    // for this session.
    void Write(std::string_view key, const PrefValue& value);
    void Delete(std::string_view key);
    void DeleteAll();

private:
    enum class Outcome { Ready, InUse, Unusable };
    struct Attempt {
        Outcome outcome;
        std::string reason;  // why the file could not be used; empty when Ready
    };

    Attempt TryOpen(const std::filesystem::path& file, PrefMap& values);
    Attempt SqlFailure() const;
    bool QueryInt(const char* sql, int64_t& result);
    Attempt CreateSchema();
    Attempt CheckSchema();
    Attempt CheckIntegrity();
    Attempt Configure();
    Attempt PrepareStatements();
    Attempt LoadAll(PrefMap& values);
    void Run(sqlite3_stmt* statement, int bindResult, std::string_view key, const char* action);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::filesystem::path file_;
    bool writeFailureReported_ = false;
};
