#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace fs = std::filesystem;

namespace {

// Marks a file as ours in the SQLite header ("PWPF"), so a database some
// other program left under our name is told apart from a store we made.
constexpr int64_t kApplicationId = 0x50575046;
// Only another process writing the same file makes a write wait; a frame
// hitch of this length is better than losing the write.
constexpr int kBusyTimeoutMs = 100;

// Files SQLite keeps beside the database. A stale one left next to a fresh
// store would be replayed into it, so they move aside together.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    return fs::path(file.native() + std::string(suffix));
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

std::string LocalTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path FreeDamagedName(const fs::path& file) {
    const std::string base = file.filename().string() + ".damaged-" + LocalTimestamp();
    fs::path candidate = file.parent_path() / base;
    for (int n = 1; PathExists(candidate); ++n) candidate = file.parent_path() / (base + "-" + std::to_string(n));
    return candidate;
}

// Renames the store and its companions out of the way. A companion that
// cannot be renamed is deleted instead; if even that fails the fresh store
// would be unsafe, so the move counts as failed.
bool MoveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    const fs::path target = FreeDamagedName(file);
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        const fs::path companion = WithSuffix(file, suffix);
        if (!PathExists(companion)) continue;
        fs::rename(companion, WithSuffix(target, suffix), ec);
        if (!ec) continue;
        std::error_code removeError;
        fs::remove(companion, removeError);
        if (removeError) {
            error = "its " + companion.filename().string() + " file could not be moved or removed: " + ec.message();
            return false;
        }
    }
    movedTo = target;
    return true;
}

bool IsLockError(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && sqlite3_strnicmp(a.data(), b.data(), static_cast<int>(a.size())) == 0;
}

// Turns one row into a value, or explains why it cannot. Floats are stored as
// their 32 bits in an INTEGER: a REAL column would turn NaN into NULL and
// loses nothing else, but bits are the one encoding that is exact by design.
std::optional<PrefValue> Decode(sqlite3_stmt* row, std::string& problem) {
    const int64_t type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER || type < 1 || type > 3) {
        problem = "has an unknown type (" + ColumnText(row, 1) + ")";
        return std::nullopt;
    }
    switch (static_cast<PrefType>(type)) {
        case PrefType::Int: {
            const int64_t stored = sqlite3_column_int64(row, 2);
            if (storage == SQLITE_INTEGER && stored >= std::numeric_limits<int32_t>::min() &&
                stored <= std::numeric_limits<int32_t>::max())
                return PrefValue{static_cast<int32_t>(stored)};
            problem = "is an int whose stored value is not a 32-bit integer";
            return std::nullopt;
        }
        case PrefType::Float: {
            const int64_t bits = sqlite3_column_int64(row, 2);
            if (storage == SQLITE_INTEGER && bits >= 0 && bits <= std::numeric_limits<uint32_t>::max())
                return PrefValue{std::bit_cast<float>(static_cast<uint32_t>(bits))};
            problem = "is a float whose stored value is not a 32-bit pattern";
            return std::nullopt;
        }
        case PrefType::String:
            if (storage == SQLITE_TEXT) return PrefValue{ColumnText(row, 2)};
            problem = "is a string whose stored value is not text";
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

bool PrefsDatabase::Open(const fs::path& file, PrefMap& values) {
    Close();
    values.clear();
    writeFailureReported_ = false;
    const std::string name = file.string();

    const Attempt first = TryOpen(file, values);
    if (first.outcome == Outcome::Ready) return true;
    Close();

    if (first.outcome == Outcome::InUse) {
        Debug::LogError("The preference store " + name + " is in use by another process (" + first.reason +
                        "); settings will not be saved this session.");
        return false;
    }
    if (!PathExists(file)) {
        Debug::LogError("Cannot create the preference store " + name + " (" + first.reason +
                        "); settings will not be saved this session.");
        return false;
    }
    fs::path movedTo;
    std::string moveError;
    if (!MoveAside(file, movedTo, moveError)) {
        Debug::LogError("The preference store " + name + " cannot be used (" + first.reason +
                        ") and could not be moved aside (" + moveError + "); settings will not be saved this session.");
        return false;
    }
    const Attempt fresh = TryOpen(file, values);
    if (fresh.outcome != Outcome::Ready) {
        Close();
        Debug::LogError("The preference store " + name + " could not be used (" + first.reason + ") and was moved to " +
                        movedTo.string() + ", but a fresh store could not be created (" + fresh.reason +
                        "); settings will not be saved this session.");
        return false;
    }
    Debug::LogError("The preference store " + name + " could not be used (" + first.reason + "); moved it to " +
                    movedTo.string() + " and started a fresh store with default settings.");
    return true;
}

void PrefsDatabase::Close() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefsDatabase::Attempt PrefsDatabase::TryOpen(const fs::path& file, PrefMap& values) {
    file_ = file;
    // NOMUTEX: the connection is only used from the main thread.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db_, flags, nullptr) != SQLITE_OK) return SqlFailure();
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite quietly falls back to read-only when it cannot write the file.
    if (sqlite3_db_readonly(db_, "main") == 1) return {Outcome::Unusable, "the file cannot be written"};

    int64_t objects = 0;
    int64_t applicationId = 0;
    if (!QueryInt("SELECT count(*) FROM sqlite_master", objects) ||
        !QueryInt("PRAGMA application_id", applicationId))
        return SqlFailure();

    if (objects == 0 && applicationId == 0) {
        if (Attempt created = CreateSchema(); created.outcome != Outcome::Ready) return created;
    }
    for (Attempt (PrefsDatabase::*step)() : {&PrefsDatabase::CheckSchema, &PrefsDatabase::CheckIntegrity,
                                              &PrefsDatabase::Configure, &PrefsDatabase::PrepareStatements}) {
        if (Attempt result = (this->*step)(); result.outcome != Outcome::Ready) return result;
    }
    return LoadAll(values);
}

PrefsDatabase::Attempt PrefsDatabase::SqlFailure() const {
    const int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return {IsLockError(rc) ? Outcome::InUse : Outcome::Unusable, std::move(reason)};
}

bool PrefsDatabase::QueryInt(const char* sql, int64_t& result) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) result = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW;
}

PrefsDatabase::Attempt PrefsDatabase::CreateSchema() {
    // IF NOT EXISTS: another instance may be creating the same store right now.
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) + ";COMMIT;";
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return SqlFailure();
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::CheckSchema() {
    int64_t applicationId = 0;
    if (!QueryInt("PRAGMA application_id", applicationId)) return SqlFailure();
    if (applicationId != kApplicationId) return {Outcome::Unusable, "it is an SQLite database of another program"};

    struct Column {
        const char* name;
        const char* type;
        int primaryKey;
    };
    static constexpr Column kExpected[] = {{"key", "TEXT", 1}, {"type", "INTEGER", 0}, {"value", "", 0}};
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &statement,
                           nullptr) != SQLITE_OK)
        return SqlFailure();
    size_t seen = 0;
    bool matches = true;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (seen < std::size(kExpected)) {
            const Column& expected = kExpected[seen];
            matches = matches && ColumnText(statement, 0) == expected.name &&
                      EqualsIgnoringCase(ColumnText(statement, 1), expected.type) &&
                      sqlite3_column_int(statement, 2) == expected.primaryKey;
        }
        ++seen;
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return SqlFailure();
    if (!matches || seen != std::size(kExpected))
        return {Outcome::Unusable, "its prefs table does not have the columns key, type, value"};
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::CheckIntegrity() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &statement, nullptr) != SQLITE_OK) return SqlFailure();
    const int rc = sqlite3_step(statement);
    const std::string verdict = rc == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return SqlFailure();
    if (verdict != "ok") {
        std::string oneLine = verdict;
        std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
        return {Outcome::Unusable, "integrity check failed: " + oneLine};
    }
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::Configure() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &statement, nullptr) != SQLITE_OK) return SqlFailure();
    const int rc = sqlite3_step(statement);
    const std::string mode = rc == SQLITE_ROW ? ColumnText(statement, 0) : std::string();
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) return SqlFailure();
    if (!EqualsIgnoringCase(mode, "wal"))
        Debug::LogWarning("The preference store " + file_.string() + " cannot use write-ahead logging (journal mode " +
                          mode + "); writes stay safe but are slower.");
    if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return SqlFailure();
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::PrepareStatements() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&upsert_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            return SqlFailure();
    }
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::LoadAll(PrefMap& values) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK)
        return SqlFailure();
    PrefMap loaded;
    std::vector<std::string> skipped;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::string key = ColumnText(statement, 0);
        std::string problem;
        if (std::optional<PrefValue> value = Decode(statement, problem))
            loaded.insert_or_assign(std::move(key), std::move(*value));
        else
            skipped.push_back("Preference '" + key + "' in " + file_.string() + " " + problem + "; ignoring it.");
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return SqlFailure();
    // Warnings wait until the whole table has been read: if the file turns out
    // to be damaged, its one error is the only message.
    for (const std::string& warning : skipped) Debug::LogWarning(warning);
    values = std::move(loaded);
    return {Outcome::Ready, {}};
}

void PrefsDatabase::Write(std::string_view key, const PrefValue& value) {
    if (!db_) return;
    int rc = sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 2, static_cast<int64_t>(value.Type()));
    if (rc == SQLITE_OK) {
        if (const auto* number = std::get_if<int32_t>(&value.value))
            rc = sqlite3_bind_int64(upsert_, 3, *number);
        else if (const auto* real = std::get_if<float>(&value.value))
            rc = sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(*real));
        else {
            const std::string& text = std::get<std::string>(value.value);
            rc = sqlite3_bind_text64(upsert_, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    Run(upsert_, rc, key, "save");
}

void PrefsDatabase::Delete(std::string_view key) {
    if (!db_) return;
    const int rc = sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    Run(delete_, rc, key, "delete");
}

void PrefsDatabase::DeleteAll() {
    if (!db_) return;
    Run(deleteAll_, SQLITE_OK, "*", "delete");
}

void PrefsDatabase::Run(sqlite3_stmt* statement, int bindResult, std::string_view key, const char* action) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    const std::string reason = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
    sqlite3_reset(statement);
    // The bound key and text belong to the caller; nothing may point at them
    // once the call returns.
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || writeFailureReported_) return;
    writeFailureReported_ = true;
    Debug::LogError("Could not " + std::string(action) + " preference '" + std::string(key) + "' in " + file_.string() +
                    " (" + reason + "); the change is kept for this session only. Further failures are not reported.");
}
