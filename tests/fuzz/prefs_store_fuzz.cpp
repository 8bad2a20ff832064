// The preference store as a player's tools may leave it: the input is the
// rows of a prefs.sqlite3 written as text (any key, any SQLite value in the
// type and value columns; see ParseInput), under the game's own schema or
// one a hand edit changed. Then the game opens it, reads every key back as
// each type, and the game's readers of stored values run on it: the coin and
// bonus holders, the stored bonus time, the menu's selection, balloons and
// stars taken by the aeroplane.
//
// What must hold besides "no crash, no sanitizer report, no hang":
// - what reads back after Open reads back the same after Close and Open;
// - nothing stored is lost: the rows are still in the file, as they were,
//   or the file was moved aside byte for byte.

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/StarHandler.h"
#include "game/play/GameHandler.h"
#include "game/progress/Constants.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kKnownKeys[] = {
    PrefKeys::CurrentLevel,        PrefKeys::CurrentPlane,           PrefKeys::Coins,
    PrefKeys::Stars,               PrefKeys::UnlockedLevels,         PrefKeys::PlaneBuyTutorial,
    PrefKeys::ChapterUnlockEffect, PrefKeys::ComingFromGameplay,     PrefKeys::WinRewardMultiplier,
    PrefKeys::ControllerType,      PrefKeys::ConsentAccepted,        PrefKeys::DailyBonusDontShowAgain,
    PrefKeys::DailyBonusNumber,    PrefKeys::DailyBonusLastTime,     "Unlocked_Planes0",
    "Unlocked_Planes1",            "PLANE_COST1",                    "PLANE_COST4",
};

// One SQLite value, as sqlite3_bind_* takes it.
struct Cell {
    int storage = SQLITE_NULL;
    int64_t integer = 0;
    double real = 0;
    std::string bytes;  // TEXT or BLOB
    auto Tie() const { return std::tie(storage, integer, real, bytes); }
    bool operator<(const Cell& o) const { return Tie() < o.Tie(); }
    bool operator==(const Cell& o) const { return Tie() == o.Tie(); }
};

struct Row {
    Cell key, type, value;
    auto Tie() const { return std::tie(key, type, value); }
    bool operator<(const Row& o) const { return Tie() < o.Tie(); }
    bool operator==(const Row& o) const { return Tie() == o.Tie(); }
};

// What the game reads for a key, as each of the three types.
struct Reading {
    bool has = false;
    int32_t asInt = 0;
    uint32_t floatBits = 0;
    std::string asString;
    bool operator==(const Reading&) const = default;
};

constexpr std::size_t kMaxRows = 64;
fs::path dataDir;

[[noreturn]] void Violated(const std::string& what) {
    std::cerr << "prefs_store_fuzz: " << what << "\n";
    std::abort();
}

// A value as a hand edit writes it: NULL, an integer, a real, 'text' or
// x'hex'; anything else is text as it stands.
Cell Literal(std::string_view text) {
    Cell c;
    if (text == "NULL") return c;
    const char* first = text.data();
    const char* last = first + text.size();
    if (auto [end, ec] = std::from_chars(first, last, c.integer); ec == std::errc() && end == last && first != last) {
        c.storage = SQLITE_INTEGER;
        return c;
    }
    if (auto [end, ec] = std::from_chars(first, last, c.real); ec == std::errc() && end == last && first != last &&
                                                               c.real == c.real) {
        c.storage = SQLITE_FLOAT;
        return c;
    }
    if (text.size() >= 3 && (text[0] == 'x' || text[0] == 'X') && text[1] == '\'' && text.back() == '\'') {
        const std::string_view hex = text.substr(2, text.size() - 3);
        std::string bytes;
        bool ok = hex.size() % 2 == 0;
        for (std::size_t i = 0; ok && i < hex.size(); i += 2) {
            unsigned value = 0;
            auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
            ok = ec == std::errc() && end == hex.data() + i + 2;
            bytes += static_cast<char>(value);
        }
        if (ok) {
            c.storage = SQLITE_BLOB;
            c.bytes = std::move(bytes);
            return c;
        }
    }
    c.storage = SQLITE_TEXT;
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
    c.bytes = std::string(text);
    return c;
}

// The game's schema, or one a hand edit left: the columns or the marker changed.
std::string Schema(int variant) {
    const std::string marker = "PRAGMA application_id = 1347899462;";  // "PWPF"
    const std::string table =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
    switch (variant) {
        case 1: return table;
        case 2: return marker + "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value);";
        case 3: return marker + "CREATE TABLE prefs(key, type, value);";
        case 4: return marker + "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value, note);";
        case 5: return marker + "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT, value);";
        case 6: return marker + table + "PRAGMA journal_mode=WAL;";
        case 7: return marker + table + "CREATE INDEX by_type ON prefs(type);";
        default: return marker + table;
    }
}

// The input as a hand edit of the store: an optional first line "@schema N"
// (0 the game's own, 1..7 edited), then one row a line, "KEY<tab>TYPE<tab>VALUE",
// each column a literal (a key that is no literal is the key's text).
void ParseInput(std::string_view input, int& schema, std::vector<Row>& rows) {
    schema = 0;
    constexpr std::string_view kSchema = "@schema ";
    std::size_t at = 0;
    while (at <= input.size() && rows.size() < kMaxRows) {
        std::size_t end = input.find('\n', at);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(at, end - at);
        at = end + 1;
        if (rows.empty() && line.rfind(kSchema, 0) == 0) {
            std::from_chars(line.data() + kSchema.size(), line.data() + line.size(), schema);
            continue;
        }
        const std::size_t tab1 = line.find('\t');
        const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos) continue;
        rows.push_back({Literal(line.substr(0, tab1)), Literal(line.substr(tab1 + 1, tab2 - tab1 - 1)),
                        Literal(line.substr(tab2 + 1))});
    }
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Bind(sqlite3_stmt* s, int index, const Cell& c) {
    switch (c.storage) {
        case SQLITE_INTEGER: sqlite3_bind_int64(s, index, c.integer); break;
        case SQLITE_FLOAT: sqlite3_bind_double(s, index, c.real); break;
        case SQLITE_TEXT:
            sqlite3_bind_text64(s, index, c.bytes.data(), c.bytes.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        case SQLITE_BLOB: sqlite3_bind_blob64(s, index, c.bytes.data(), c.bytes.size(), SQLITE_TRANSIENT); break;
        default: sqlite3_bind_null(s, index); break;
    }
}

Cell Column(sqlite3_stmt* s, int index) {
    Cell c;
    c.storage = sqlite3_column_type(s, index);
    if (c.storage == SQLITE_INTEGER) c.integer = sqlite3_column_int64(s, index);
    if (c.storage == SQLITE_FLOAT) c.real = sqlite3_column_double(s, index);
    if (c.storage == SQLITE_TEXT || c.storage == SQLITE_BLOB) {
        const void* bytes = c.storage == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(s, index))
                                                     : sqlite3_column_blob(s, index);
        c.bytes.assign(static_cast<const char*>(bytes) ? static_cast<const char*>(bytes) : "",
                       static_cast<std::size_t>(sqlite3_column_bytes(s, index)));
    }
    return c;
}

// Every row of the prefs table, sorted; none when the file has no such table.
std::optional<std::vector<Row>> RawRows(const fs::path& file) {
    sqlite3* db = nullptr;
    std::optional<std::vector<Row>> rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
            rows.emplace();
            while (sqlite3_step(s) == SQLITE_ROW) rows->push_back({Column(s, 0), Column(s, 1), Column(s, 2)});
            std::sort(rows->begin(), rows->end());
        }
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return rows;
}

void WriteStore(const fs::path& file, const std::string& schema, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        Violated("cannot create the store to fuzz");
    sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert,
                           nullptr) == SQLITE_OK) {
        for (const Row& r : rows) {
            Bind(insert, 1, r.key);
            Bind(insert, 2, r.type);
            Bind(insert, 3, r.value);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close_v2(db);
}

std::vector<std::string> KeysToRead(const std::vector<Row>& rows) {
    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    for (const Row& r : rows)
        if (r.key.storage == SQLITE_TEXT) keys.push_back(r.key.bytes);
    return keys;
}

std::vector<Reading> ReadAll(const std::vector<std::string>& keys) {
    std::vector<Reading> out;
    for (const std::string& key : keys) {
        out.push_back({PlayerPrefs::HasKey(key), PlayerPrefs::GetInt(key, -7),
                       std::bit_cast<uint32_t>(PlayerPrefs::GetFloat(key, -7.0f)), PlayerPrefs::GetString(key, "-7")});
    }
    return out;
}

// The game's readers of stored values, in the smallest scene they run in.
void RunReaders() {
    (void)MyGameConstants::GetCoins();
    (void)Velkor::Constants::GetDailyBonusDontShowAgain();
    (void)Velkor::Constants::GetDailyBonusNumber();
    (void)Velkor::DateTimeText::Parse(Velkor::Constants::GetDailyBonusLastTime());

    Runtime runtime;
    runtime.GetOrAddSystem<PhysicsWorld>();
    runtime.GetOrAddSystem<AudioSystem>();
    BoxCollider* player = nullptr;
    BaloonCollectHandler* balloon = nullptr;
    StarHandler* star = nullptr;
    runtime.BuildScene("readers", [&] {
        GameObject::Create("GameHandler")->AddComponent<GameHandler>();
        GameObject* plane = GameObject::Create("Plane");
        plane->tag = "Player";
        player = plane->AddComponent<BoxCollider>();
        balloon = GameObject::Create("Balloon")->AddComponent<BaloonCollectHandler>();
        star = GameObject::Create("Star")->AddComponent<StarHandler>();
    });
    balloon->OnTriggerEnter(*player);
    star->OnTriggerEnter(*player);
    runtime.RunFrames(2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dataDir = base / ("propwash_prefs_fuzz_" + std::to_string(getpid()));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Debug::SetSink([](LogLevel, std::string_view) {});
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    fs::create_directories(dataDir);
    const fs::path file = dataDir / "prefs.sqlite3";

    int variant = 0;
    std::vector<Row> rows;
    ParseInput(std::string_view(reinterpret_cast<const char*>(data), size), variant, rows);
    const std::string schema = Schema(variant);
    WriteStore(file, schema, rows);
    const std::string originalBytes = ReadBytes(file);
    const std::optional<std::vector<Row>> originalRows = RawRows(file);
    const std::vector<std::string> keys = KeysToRead(rows);

    PlayerPrefs::Open(dataDir);
    const std::vector<Reading> first = ReadAll(keys);
    PlayerPrefs::Close();

    // Nothing stored is lost.
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) != 0 || name.find("-wal") != std::string::npos ||
            name.find("-shm") != std::string::npos || name.find("-journal") != std::string::npos)
            continue;
        movedAside = true;
        if (ReadBytes(entry.path()) != originalBytes) Violated("a store moved aside is not the file that was there");
    }
    if (!movedAside && originalRows && RawRows(file) != originalRows)
        Violated("the rows of a store that was kept changed");

    PlayerPrefs::Open(dataDir);
    if (ReadAll(keys) != first) Violated("a value read back differently after Close and Open");
    RunReaders();
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    return 0;
}
