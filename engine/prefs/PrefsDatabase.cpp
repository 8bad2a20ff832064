#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <set>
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

// The size of a regular file; none when it is missing or not a plain file.
std::optional<uintmax_t> RegularFileSize(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return size;
}

bool HoldsBytes(const fs::path& path) { return RegularFileSize(path).value_or(0) > 0; }

// A store we just created and could not fill holds nothing: it goes, so that
// no empty store is left to be taken for a fresh start or a failed recovery.
void RemoveEmptyStore(const fs::path& file) {
    if (RegularFileSize(file) != uintmax_t{0}) return;
    std::error_code ec;
    fs::remove(file, ec);
    for (const char* suffix : kCompanionSuffixes)
        if (!HoldsBytes(WithSuffix(file, suffix))) fs::remove(WithSuffix(file, suffix), ec);
}

// SQLite's URI form of a path, so that query parameters can follow it.
std::string FileUri(const fs::path& file, const char* parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
            std::string_view("-._~/").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    return uri + "?" + parameters;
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

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// SQLite's message, with the system's own words when a file operation failed:
// "disk I/O error" alone does not say that the disk is full.
std::string DescribeFailure(sqlite3* db) {
    std::string reason = sqlite3_errmsg(db);
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    const int systemError = sqlite3_system_errno(db);
    if (systemError != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
                             primary == SQLITE_READONLY))
        reason += std::string(": ") + std::strerror(systemError);
    return reason;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The copies MoveAside made of `file`, newest first: by the time in their
// name, then by the counter that tells apart copies made in one second.
std::vector<fs::path> DamagedCopiesNewestFirst(const fs::path& file) {
    struct Copy {
        std::string stamp;
        long counter;
        fs::path path;
    };
    const std::string prefix = file.filename().string() + ".damaged-";
    std::vector<Copy> copies;
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        // YYYYMMDD-HHMMSS, then -N when that name was taken; the companions
        // (-wal, -shm, -journal) do not match.
        if (rest.size() < 15 || !AllDigits(rest.substr(0, 8)) || rest[8] != '-' || !AllDigits(rest.substr(9, 6)))
            continue;
        long counter = 0;
        if (rest.size() > 15) {
            const std::string_view number = rest.substr(16);
            if (rest[15] != '-' || !AllDigits(number) || number.size() > 9) continue;
            counter = std::stol(std::string(number));
        }
        copies.push_back({std::string(rest.substr(0, 15)), counter, it->path()});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp > b.stamp : a.counter > b.counter;
    });
    std::vector<fs::path> paths;
    for (Copy& copy : copies) paths.push_back(std::move(copy.path));
    return paths;
}

// Renames a copy made by MoveAside back to `file`, companions included; the
// empty store's own companions are dropped first, or SQLite would replay
// them into the copy. The main file goes first: without its -wal it is still
// a consistent store.
bool PutBack(const fs::path& copy, const fs::path& file, std::string& error) {
    std::error_code ec;
    for (const char* suffix : kCompanionSuffixes) {
        fs::remove(WithSuffix(file, suffix), ec);
        if (ec) {
            error = ec.message();
            return false;
        }
    }
    fs::rename(copy, file, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : kCompanionSuffixes) {
        if (!PathExists(WithSuffix(copy, suffix))) continue;
        fs::rename(WithSuffix(copy, suffix), WithSuffix(file, suffix), ec);
        if (!ec) continue;
        error = ec.message();
        std::error_code undo;
        fs::rename(file, copy, undo);
        return false;
    }
    return true;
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

PrefsDatabase::~PrefsDatabase() { CloseConnection(); }

bool PrefsDatabase::Open(const fs::path& file, PrefMap& values) {
    Close();
    values.clear();
    memory_ = &values;
    file_ = file;
    link_ = Link::Waiting;
    cannotSaveReported_ = false;
    const std::string name = file.string();

    std::error_code ec;
    if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        // Nothing to read yet: memory holds the whole session, and goes into
        // the store once the folder can be made.
        cannotSaveReported_ = true;
        Debug::LogError("Cannot create the data folder " + file.parent_path().string() +
                        " for the preference store (" + ec.message() +
                        "); progress cannot be saved until it can be created.");
        return false;
    }
    if (!RestoreFailedRecovery(file, values)) return !values.empty();

    const bool existed = PathExists(file);
    const Attempt first = TryOpen(file, Access::ReadWrite, &values);
    if (first.outcome == Outcome::Ready) {
        link_ = Link::Writable;
        return true;
    }
    CloseConnection();
    values.clear();
    if (first.outcome == Outcome::InUse) {
        link_ = Link::Detached;
        cannotSaveReported_ = true;
        Debug::LogError("The preference store " + name + " is in use by another process (" + first.reason +
                        "); progress cannot be saved this session.");
        return false;
    }
    if (first.outcome == Outcome::Damaged) return OpenAfterDamage(file, first.reason, values);
    return OpenKeptInPlace(file, first.reason, existed, values);
}

// An empty store with a copy moved aside next to it: the move happened, but
// the fresh store that should have followed never got a byte, so the copy is
// the player's progress. A lone empty store is a first start that was
// interrupted and is left to be created as usual.
bool PrefsDatabase::RestoreFailedRecovery(const fs::path& file, PrefMap& values) {
    if (RegularFileSize(file) != uintmax_t{0} || HoldsBytes(WithSuffix(file, "-wal"))) return true;
    for (const fs::path& copy : DamagedCopiesNewestFirst(file)) {
        if (!HoldsBytes(copy)) continue;
        const Attempt check = TryOpen(copy, Access::ReadOnly, nullptr);
        int64_t entries = 0;
        const bool readable = check.outcome == Outcome::Ready && !check.blank &&
                              QueryInt("SELECT count(*) FROM prefs", entries) && entries > 0;
        CloseConnection();
        if (!readable) continue;

        std::string error;
        if (PutBack(copy, file, error)) {
            Debug::LogWarning("The preference store " + file.string() + " was empty next to " + copy.string() +
                              ", which an earlier start moved aside but could not replace; took that copy back.");
            return true;
        }
        // Writing into the empty store would start one without this
        // progress, and the next start would no longer look for the copy.
        const Attempt read = TryOpen(copy, Access::ReadOnly, &values);
        CloseConnection();
        if (read.outcome != Outcome::Ready) values.clear();
        link_ = Link::Detached;
        cannotSaveReported_ = true;
        Debug::LogError("The preference store " + file.string() + " is empty next to " + copy.string() +
                        ", which an earlier start moved aside, and the copy could not be put back (" + error +
                        "); its progress is loaded, but progress cannot be saved this session.");
        return false;
    }
    return true;
}

bool PrefsDatabase::OpenAfterDamage(const fs::path& file, const std::string& reason, PrefMap& values) {
    const std::string name = file.string();
    fs::path movedTo;
    std::string moveError;
    cannotSaveReported_ = true;
    if (!MoveAside(file, movedTo, moveError)) {
        link_ = Link::Detached;
        Debug::LogError("The preference store " + name + " cannot be used (" + reason +
                        ") and could not be moved aside (" + moveError +
                        "); the game starts from defaults and progress cannot be saved this session.");
        return false;
    }
    const Attempt fresh = TryOpen(file, Access::ReadWrite, &values);
    if (fresh.outcome == Outcome::Ready) {
        link_ = Link::Writable;
        Debug::LogError("The preference store " + name + " could not be used (" + reason + "); moved it to " +
                        movedTo.string() + " and started a fresh store with default settings.");
        return true;
    }
    CloseConnection();
    values.clear();
    RemoveEmptyStore(file);
    link_ = Link::Waiting;
    Debug::LogError("The preference store " + name + " could not be used (" + reason + ") and was moved to " +
                    movedTo.string() + ", but a fresh store could not be created (" + fresh.reason +
                    "); the game starts from defaults and progress cannot be saved until the store can be created.");
    return false;
}

bool PrefsDatabase::OpenKeptInPlace(const fs::path& file, const std::string& reason, bool existed,
                                    PrefMap& values) {
    const std::string name = file.string();
    cannotSaveReported_ = true;
    if (!existed) {
        RemoveEmptyStore(file);
        link_ = Link::Waiting;
        Debug::LogError("Cannot create the preference store " + name + " (" + reason +
                        "); progress cannot be saved until it can be created. Changes are kept and saved then.");
        return false;
    }
    const Attempt read = TryOpen(file, Access::ReadOnly, &values);
    CloseConnection();
    if (read.outcome == Outcome::Ready) {
        link_ = Link::Waiting;
        Debug::LogError("The preference store " + name + " cannot be written (" + reason +
                        "). Its progress is loaded, but progress cannot be saved: changes are kept and saved once "
                        "the store can be written again.");
        return true;
    }
    values.clear();
    if (read.outcome == Outcome::Damaged) return OpenAfterDamage(file, read.reason, values);
    link_ = Link::Detached;
    Debug::LogError("The preference store " + name + " can be neither written (" + reason + ") nor read (" +
                    read.reason + "); it is left as it is, the game starts from defaults and progress cannot be "
                    "saved this session.");
    return false;
}

void PrefsDatabase::Close() {
    // Only a note: the player was told when saving stopped.
    if (link_ != Link::Detached && !pending_.Empty() && !Flush())
        Debug::Log("Closing the preference store " + file_.string() + " with changes that could not be saved.");
    CloseConnection();
    link_ = Link::Closed;
    pending_ = {};
    memory_ = nullptr;
}

bool PrefsDatabase::CannotSave() const { return link_ == Link::Waiting || link_ == Link::Detached; }

void PrefsDatabase::CloseConnection() {
    for (sqlite3_stmt** statement : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

PrefsDatabase::Attempt PrefsDatabase::TryOpen(const fs::path& file, Access access, PrefMap* values) {
    CloseConnection();
    // NOMUTEX: the connection is only used from the main thread.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file.string();
    if (access == Access::ReadOnly) {
        // Without commits waiting in a -wal (or a hot -journal) the main file
        // holds everything, and reading it as immutable needs no -shm, no
        // lock and no byte of disk: exactly what a full disk or a read-only
        // folder cannot give.
        const bool logged = HoldsBytes(WithSuffix(file, "-wal")) || HoldsBytes(WithSuffix(file, "-journal"));
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = FileUri(file, logged ? "mode=ro" : "immutable=1");
    } else {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    }
    if (sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) != SQLITE_OK) return SqlFailure();
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite quietly falls back to read-only when it cannot write the file.
    if (access != Access::ReadOnly && sqlite3_db_readonly(db_, "main") == 1)
        return {Outcome::Unavailable, "the file cannot be written"};

    int64_t objects = 0;
    int64_t applicationId = 0;
    if (!QueryInt("SELECT count(*) FROM sqlite_master", objects) ||
        !QueryInt("PRAGMA application_id", applicationId))
        return SqlFailure();

    const bool blank = objects == 0 && applicationId == 0;
    if (blank) {
        if (access == Access::ReadOnly) return {Outcome::Ready, {}, true};
        if (Attempt created = CreateSchema(); created.outcome != Outcome::Ready) return created;
    }
    if (Attempt schema = CheckSchema(); schema.outcome != Outcome::Ready) return schema;
    if (access != Access::Reattach) {
        if (Attempt integrity = CheckIntegrity(); integrity.outcome != Outcome::Ready) return integrity;
    }
    if (access != Access::ReadOnly) {
        if (Attempt configured = Configure(); configured.outcome != Outcome::Ready) return configured;
        if (Attempt prepared = PrepareStatements(); prepared.outcome != Outcome::Ready) return prepared;
    }
    if (values) {
        if (Attempt loaded = LoadAll(file, *values); loaded.outcome != Outcome::Ready) return loaded;
    }
    return {Outcome::Ready, {}, blank};
}

PrefsDatabase::Attempt PrefsDatabase::SqlFailure() const {
    const int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
    std::string reason = db_ ? DescribeFailure(db_) : sqlite3_errstr(rc);
    const Outcome outcome = IsLockError(rc) ? Outcome::InUse : IsDamage(rc) ? Outcome::Damaged : Outcome::Unavailable;
    return {outcome, std::move(reason)};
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
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Attempt failure = SqlFailure();
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return failure;
    }
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::CheckSchema() {
    int64_t applicationId = 0;
    if (!QueryInt("PRAGMA application_id", applicationId)) return SqlFailure();
    if (applicationId != kApplicationId) return {Outcome::Damaged, "it is an SQLite database of another program"};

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
        return {Outcome::Damaged, "its prefs table does not have the columns key, type, value"};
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
        return {Outcome::Damaged, "integrity check failed: " + oneLine};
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
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
    };
    for (const auto& [statement, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK)
            return SqlFailure();
    }
    return {Outcome::Ready, {}};
}

PrefsDatabase::Attempt PrefsDatabase::LoadAll(const fs::path& file, PrefMap& values) {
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
            skipped.push_back("Preference '" + key + "' in " + file.string() + " " + problem + "; ignoring it.");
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
    const Change change{key, &value};
    Apply(false, {&change, 1});
}

void PrefsDatabase::Delete(std::string_view key) {
    const Change change{key, nullptr};
    Apply(false, {&change, 1});
}

void PrefsDatabase::DeleteAll() { Apply(true, {}); }

void PrefsDatabase::Apply(bool clearAll, std::span<const Change> changes) {
    if (link_ == Link::Closed || link_ == Link::Detached) return;
    // The common case, one autocommitted statement: no transaction to begin
    // and end around it.
    const bool single = link_ == Link::Writable && changes.size() + (clearAll ? 1 : 0) == 1;
    int rc = SQLITE_DONE;
    if (single) {
        sqlite3_stmt* statement = deleteAll_;
        const int bound = clearAll ? SQLITE_OK : BindChange(changes[0].key, changes[0].value, statement);
        rc = Step(statement, bound);
        if (rc == SQLITE_DONE) return;
    }
    if (clearAll) {
        pending_.clearAll = true;
        pending_.entries.clear();
    }
    for (const Change& change : changes)
        pending_.entries.insert_or_assign(std::string(change.key),
                                          change.value ? std::optional<PrefValue>(*change.value) : std::nullopt);
    if (single)
        Failed(rc);
    else
        Flush();
}

bool PrefsDatabase::Flush() {
    if (pending_.Empty()) return true;
    if (link_ == Link::Closed || link_ == Link::Detached) return false;
    if (!db_ && !Reconnect()) return false;
    if (const int rc = WritePending(); rc != SQLITE_DONE) {
        Failed(rc);
        return false;
    }
    pending_ = {};
    if (link_ == Link::Waiting)
        Debug::Log("The preference store " + file_.string() +
                   " takes writes again; the progress kept meanwhile is saved.");
    link_ = Link::Writable;
    return true;
}

void PrefsDatabase::Failed(int rc) {
    // A lock passes; anything else may have left the connection unable to
    // write for good (a moved file, a dropped mount), so the next try starts
    // from a new one.
    if (!IsLockError(rc)) CloseConnection();
    link_ = Link::Waiting;
    ReportCannotSave(lastError_);
}

bool PrefsDatabase::Reconnect() {
    std::error_code ec;
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
    if (ec) return false;
    const bool existed = PathExists(file_);
    const Attempt attempt = TryOpen(file_, Access::Reattach, nullptr);
    if (attempt.outcome != Outcome::Ready) {
        CloseConnection();
        if (!existed) RemoveEmptyStore(file_);
        return false;
    }
    // A store that is new (or came back empty) gets everything the session
    // holds, not only the changes made since it went away.
    if (attempt.blank && memory_) {
        pending_.clearAll = true;
        pending_.entries.clear();
        for (const auto& [key, value] : *memory_) pending_.entries.emplace(key, value);
    }
    return true;
}

int PrefsDatabase::WritePending() {
    int rc = Step(begin_, SQLITE_OK);
    if (rc == SQLITE_DONE && pending_.clearAll) rc = Step(deleteAll_, SQLITE_OK);
    for (auto it = pending_.entries.begin(); rc == SQLITE_DONE && it != pending_.entries.end(); ++it) {
        sqlite3_stmt* statement = nullptr;
        const int bound = BindChange(it->first, it->second ? &*it->second : nullptr, statement);
        rc = Step(statement, bound);
    }
    if (rc == SQLITE_DONE) rc = Step(commit_, SQLITE_OK);
    // A failed COMMIT (busy, full) leaves the transaction open.
    if (rc != SQLITE_DONE && db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

int PrefsDatabase::BindChange(std::string_view key, const PrefValue* value, sqlite3_stmt*& statement) {
    statement = value ? upsert_ : delete_;
    int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (!value || rc != SQLITE_OK) return rc;
    rc = sqlite3_bind_int64(statement, 2, static_cast<int64_t>(value->Type()));
    if (rc != SQLITE_OK) return rc;
    if (const auto* number = std::get_if<int32_t>(&value->value)) return sqlite3_bind_int64(statement, 3, *number);
    if (const auto* real = std::get_if<float>(&value->value))
        return sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(*real));
    const std::string& text = std::get<std::string>(value->value);
    return sqlite3_bind_text64(statement, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

int PrefsDatabase::Step(sqlite3_stmt* statement, int bindResult) {
    const int rc = bindResult == SQLITE_OK ? sqlite3_step(statement) : bindResult;
    if (rc != SQLITE_DONE) lastError_ = DescribeFailure(db_);
    sqlite3_reset(statement);
    // The bound key and text belong to the caller; nothing may point at them
    // once the call returns.
    sqlite3_clear_bindings(statement);
    return rc;
}

void PrefsDatabase::ReportCannotSave(const std::string& reason) {
    if (cannotSaveReported_) return;
    cannotSaveReported_ = true;
    Debug::LogError("Writing to the preference store " + file_.string() + " failed (" + reason +
                    "); progress cannot be saved right now. Changes are kept and saved with the next write that "
                    "succeeds. Further failures are not reported.");
}
