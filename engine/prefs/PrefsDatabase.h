#pragma once
// The SQLite file behind PlayerPrefs: one table `prefs(key, type, value)`,
// one row per key. A single change is its own autocommitted statement; a
// group of changes is one transaction.
//
// Durability: the file is in WAL mode with synchronous=NORMAL. A commit has
// been appended to the -wal file (in the OS page cache) before the write call
// returns, so a process killed right after a write keeps it; only losing
// power before the next checkpoint's fsync can drop the most recent commits,
// and even then the file stays consistent. FULL would fsync every commit and
// cost milliseconds per SetInt for protection the game does not need.
//
// Damage is only what SQLite calls damage (SQLITE_CORRUPT, SQLITE_NOTADB, a
// failed integrity check) or a file that is not our store at all; only such a
// file is moved aside. A store that cannot be written (read-only file or
// folder, full disk, I/O errors) stays where it is: its entries are read
// without writing, and changes wait in memory. They are written, all of them
// in one transaction, with the next change once the file takes writes again.
//
// Not thread-safe: PlayerPrefs owns the only instance and is used from the
// main thread.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/prefs/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

class PrefsDatabase {
public:
    // One change of a group: `value` is the key's new value, or null to delete it.
    struct Change {
        std::string_view key;
        const PrefValue* value;
    };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates `file` (and its folder) and replaces `values` with every
    // entry it holds. `values` is the session's truth from then on and must
    // outlive the open store: a store that has to be created again later is
    // filled from it.
    //
    // A damaged file is moved aside next to itself as
    // `<name>.damaged-YYYYMMDD-HHMMSS[-N]` with its -wal/-shm files and a fresh
    // store takes its place. An empty file next to such a copy is what an
    // interrupted or failed move leaves: the newest copy that still reads as a
    // store of ours is put back first. Each of these findings, and a store
    // that cannot be written, is logged once.
    //
    // Returns true when the file's entries are loaded (or a new store was
    // started), whether or not it can be written now; false when the session
    // runs from memory: no file could be read.
    bool Open(const std::filesystem::path& file, PrefMap& values);
    // Tries once more to save waiting changes, then lets go of the file.
    void Close();
    // True from a failed Open or a failed write until the file takes writes
    // again; false when closed.
    bool CannotSave() const;

    void Write(std::string_view key, const PrefValue& value);
    void Delete(std::string_view key);
    void DeleteAll();
    // `clearAll` (delete every row first) and every change commit in one
    // transaction, or none of them does.
    void Apply(bool clearAll, std::span<const Change> changes);

private:
    // How this session stands with the file.
    enum class Link {
        Closed,    // memory only, as asked
        Writable,  // changes are committed as they come
        Waiting,   // memory is ahead of the file; changes are retried
        Detached,  // the file's entries could not be read: writing would overwrite them
    };
    enum class Access {
        ReadWrite,  // the whole open: create when missing, check, load
        ReadOnly,   // read without writing a byte, not even a -shm
        Reattach,   // read-write again in a session that has read the file
    };
    enum class Outcome { Ready, InUse, Damaged, Unavailable };
    struct Attempt {
        Outcome outcome;
        std::string reason;  // why the file could not be used; empty when Ready
        bool blank = false;  // Ready, but an empty database rather than a store
    };
    // Changes not yet in the file, latest per key; null deletes the key.
    struct Pending {
        bool clearAll = false;
        std::map<std::string, std::optional<PrefValue>, std::less<>> entries;
        bool Empty() const { return !clearAll && entries.empty(); }
    };

    void CloseConnection();
    bool RestoreFailedRecovery(const std::filesystem::path& file, PrefMap& values);
    bool OpenAfterDamage(const std::filesystem::path& file, const std::string& reason, PrefMap& values);
    bool OpenKeptInPlace(const std::filesystem::path& file, const std::string& reason, bool existed,
                         PrefMap& values);
    Attempt TryOpen(const std::filesystem::path& file, Access access, PrefMap* values);
    Attempt SqlFailure() const;
    bool QueryInt(const char* sql, int64_t& result);
    Attempt CreateSchema();
    Attempt CheckSchema();
    Attempt CheckIntegrity();
    Attempt Configure();
    Attempt PrepareStatements();
    Attempt LoadAll(const std::filesystem::path& file, PrefMap& values);

    void Queue(std::string_view key, const PrefValue* value);
    bool Flush();
    bool Reconnect();
    void Failed(int rc);
    int WritePending();
    int Step(sqlite3_stmt* statement, int bindResult);
    int BindChange(std::string_view key, const PrefValue* value, sqlite3_stmt*& statement);
    void ReportCannotSave(const std::string& reason);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::filesystem::path file_;
    const PrefMap* memory_ = nullptr;
    Link link_ = Link::Closed;
    Pending pending_;
    bool cannotSaveReported_ = false;
    std::string lastError_;
};
