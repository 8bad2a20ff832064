/*
 * Damages the preference store in several ways and checks what the next Open does with it. Makers
 * write a broken file at the store's path; a parameterised test then opens it, expects one error
 * and a moved-aside copy, and proves that the replacement store works. Further tests cover a
 * leftover companion file, a copy name that is already taken, and single bad rows, which cost a
 * warning each but not the store. Damage is made while PlayerPrefs is closed, and the checks read
 * the data folder directly.
 */
#include <ctime>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/SqliteFile.h"
#include "tests/prefs/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using store_files::ReadBytes;
using store_files::WriteBytes;

// Matches on part of the name, so a moved companion such as a -shm counts as well as the main
// copy. The order is whatever the directory gives, so callers must not rely on it.
std::vector<fs::path> DamagedFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    return found;
}

// One way to damage a store. Makers that build a real store first need the data folder as well as
// the file; the simpler ones ignore it.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& storeFile, const fs::path& dataDir);
};

void WriteGarbage(const fs::path& file, const fs::path&) { store_files::WriteGarbage(file); }

// A valid SQLite database that is not ours: it opens without error, so the file format alone
// cannot reject it.
void WriteForeignDatabase(const fs::path& file, const fs::path&) {
    SqliteFile db(file);
    db.Exec("CREATE TABLE scores(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO scores(name) VALUES('x');");
}

// Carries our application id, so only the column check can reject it.
void WriteOwnIdWithWrongColumns(const fs::path& file, const fs::path&) {
    SqliteFile db(file);
    db.Exec("CREATE TABLE prefs(name TEXT PRIMARY KEY, data BLOB); PRAGMA application_id = 1347899462;");
}

// Same table as ours, but the header says another program made it.
void WriteOurColumnsWithAnotherId(const fs::path& file, const fs::path&) {
    SqliteFile db(file);
    db.Exec(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "PRAGMA application_id = 305419896;");
}

// Makes a real store with a few pages of entries and returns its bytes,
// fully checkpointed into the main file.
std::string MakeRealStore(const fs::path& file, const fs::path& dataDir) {
    EXPECT_TRUE(PlayerPrefs::Open(dataDir));
    // 300 rows of a short key and 40 characters come to roughly 15 KB, enough to fill the three
    // 4096-byte pages that ClobberTablePage requires.
    for (int i = 0; i < 300; ++i) PlayerPrefs::SetString("key." + std::to_string(i), std::string(40, 'v'));
    PlayerPrefs::Close();
    // The store is closed by now, so this empties memory and leaves the file alone. Otherwise a
    // later lookup of "key.1" could be answered by leftovers.
    PlayerPrefs::DeleteAll();
    // A remaining -wal could hold rows that are missing from the main file, and the bytes returned
    // here would not be the whole store.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
    return ReadBytes(file);
}

// The table page overwritten, as a torn disk write would leave it.
void ClobberTablePage(const fs::path& file, const fs::path& dataDir) {
    std::string bytes = MakeRealStore(file, dataDir);
    // A failed ASSERT leaves just this helper, not the test that called it, which is why the test
    // checks HasFailure() after making the damage.
    ASSERT_GE(bytes.size(), 3u * 4096);
    // Bytes 4096 to 8191 are page 2. Page 1, with the file header and the schema, stays intact, so
    // the file still looks like a store of ours until the table is read.
    for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
    WriteBytes(file, bytes);
}

// Every row still reads back, but the free-page list in the header points
// past the end of the file: only the integrity check sees it, and the next
// write that needs a page would go wrong.
void BreakFreeList(const fs::path& file, const fs::path& dataDir) {
    std::string bytes = MakeRealStore(file, dataDir);
    const unsigned char freeList[8] = {0, 0, 0x27, 0x0f, 0, 0, 0, 3};  // trunk page 9999, 3 free pages
    // Offset 32 of an SQLite header holds the first free-list trunk page and offset 36 the number
    // of free pages, both big-endian: 0x0000270f is 9999.
    bytes.replace(32, 8, reinterpret_cast<const char*>(freeList), 8);
    WriteBytes(file, bytes);
}

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

const DamageCase kDamageCases[] = {
    {"GarbageBytes", WriteGarbage},
    {"ForeignDatabase", WriteForeignDatabase},
    {"OwnIdWithWrongColumns", WriteOwnIdWithWrongColumns},
    {"OurColumnsWithAnotherId", WriteOurColumnsWithAnotherId},
    {"ClobberedTablePage", ClobberTablePage},
    {"BrokenFreeList", BreakFreeList},
};

class DamagedStoreTest : public PrefsFixture, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsReportedMovedAsideAndReplacedByAFreshStore) {
    GetParam().make(StoreFile(), dataDir);
    ASSERT_FALSE(HasFailure());
    // Taken before Open, since the bytes are compared with the moved copy later: moving aside must
    // not alter the damaged file.
    const std::string damagedBytes = ReadBytes(StoreFile());
    // Some makers open a real store themselves, so anything reported while arranging is dropped
    // and the counts below belong to the Open under test.
    errors.clear();
    warnings.clear();

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));

    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(StoreFile().string()), std::string::npos) << errors[0];
    EXPECT_TRUE(warnings.empty());
    const std::vector<fs::path> moved = DamagedFiles(dataDir);
    ASSERT_EQ(moved.size(), 1u);
    // The whole name has to match, so a counter such as "-1" after the time would fail here: with
    // no earlier copy present, none is needed.
    EXPECT_TRUE(std::regex_match(moved[0].filename().string(), std::regex(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6})")))
        << moved[0];
    EXPECT_EQ(ReadBytes(moved[0]), damagedBytes);
    // The cases built from a real store did contain "key.1", so getting the default shows that the
    // new store starts empty and salvages nothing.
    EXPECT_EQ(PlayerPrefs::GetString("key.1", "default"), "default");
    EXPECT_FALSE(PlayerPrefs::HasKey("key.1"));

    // The replacement must be a lasting store: the value survives a reopen, and that second start
    // reports no new error and makes no second copy.
    PlayerPrefs::SetInt("after.repair", 11);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("after.repair"), 11);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(DamagedFiles(dataDir).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedStoreTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PlayerPrefsDamageTest = PrefsFixture;

// SQLite itself discards an unreadable -wal or -journal while it fails to open
// the store; a lone -shm it leaves, and that one must travel with the store.
TEST_F(PlayerPrefsDamageTest, LeftoverCompanionFileMovesAsideWithTheStore) {
    WriteGarbage(StoreFile(), dataDir);
    WriteBytes(StoreFile().string() + "-shm", "stale index");

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    fs::path mainCopy;
    // Two names contain ".damaged-" here. The full match picks the main copy, because the
    // companion's name ends in "-shm".
    for (const fs::path& file : DamagedFiles(dataDir))
        if (std::regex_match(file.filename().string(), std::regex(R"(prefs\.sqlite3\.damaged-\d{8}-\d{6})")))
            mainCopy = file;
    ASSERT_FALSE(mainCopy.empty());
    // The companion keeps the copy's exact name plus its own suffix, the pairing by which SQLite
    // finds such files.
    EXPECT_EQ(ReadBytes(mainCopy.string() + "-shm"), "stale index");
    EXPECT_EQ(DamagedFiles(dataDir).size(), 2u);
    PlayerPrefs::SetInt("fresh", 1);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PlayerPrefsDamageTest, TakenDamagedNameGetsACounter) {
    // Occupy the names for the next few seconds, whichever one Open lands on.
    std::vector<std::string> taken;
    const std::time_t now = std::time(nullptr);
    for (int second = 0; second < 5; ++second) {
        const std::time_t at = now + second;
        std::tm local{};
        // The stamp in a copy's name is local time, so the names must be built the same way to
        // collide with the one Open picks.
        localtime_r(&at, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        taken.push_back(std::string("prefs.sqlite3.damaged-") + stamp);
        WriteBytes(dataDir / taken.back(), "earlier damage");
    }
    WriteGarbage(StoreFile(), dataDir);

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    std::vector<std::string> counted;
    // The earlier copies must keep their contents, and exactly one of the five names gains a "-1"
    // neighbour: the one for the second in which Open ran.
    for (const std::string& name : taken) {
        EXPECT_EQ(ReadBytes(dataDir / name), "earlier damage") << name;
        if (fs::exists(dataDir / (name + "-1"))) counted.push_back(name + "-1");
    }
    ASSERT_EQ(counted.size(), 1u);
    // The first 15 characters of the garbage identify the new copy as the store just damaged.
    EXPECT_EQ(ReadBytes(dataDir / counted[0]).substr(0, 15), "not a database ");
}

TEST_F(PlayerPrefsDamageTest, UnreadableRowsAreSkippedWithAWarning) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("good.int", 8);
    PlayerPrefs::SetString("good.string", "kept");
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    const char* badKeys[] = {"bad.unknown.type", "bad.int.too.wide", "bad.float.as.text", "bad.string.as.int",
                             "bad.float.negative.bits"};
    {
        SqliteFile db(StoreFile());
        // Each row breaks one rule: 9 is no known type, 2147483648 is one above the largest
        // int32_t, a float (type 2) holds text, a string (type 3) holds a number, and a float's
        // stored bits are negative.
        db.Exec(
            "INSERT INTO prefs VALUES('bad.unknown.type', 9, 1),"
            "('bad.int.too.wide', 1, 2147483648),"
            "('bad.float.as.text', 2, 'abc'),"
            "('bad.string.as.int', 3, 5),"
            "('bad.float.negative.bits', 2, -1);");
    }

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(PlayerPrefs::GetInt("good.int"), 8);
    EXPECT_EQ(PlayerPrefs::GetString("good.string"), "kept");
    // One warning for each bad row and no error: a bad row is skipped, while the file stays in use
    // and is not moved aside.
    ASSERT_EQ(warnings.size(), std::size(badKeys));
    for (const char* key : badKeys) {
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(PlayerPrefs::GetInt(key, -3), -3) << key;
        bool named = false;
        for (const std::string& warning : warnings) named = named || warning.find(key) != std::string::npos;
        EXPECT_TRUE(named) << key;
    }
    EXPECT_TRUE(DamagedFiles(dataDir).empty());

    // A skipped row is absent from memory but still in the file. Deleting its key or writing over
    // it must reach that row, so the next start warns about three rows, not five.
    PlayerPrefs::DeleteKey("bad.unknown.type");
    PlayerPrefs::SetInt("bad.int.too.wide", 1);
    warnings.clear();
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(warnings.size(), std::size(badKeys) - 2);
    EXPECT_EQ(PlayerPrefs::GetInt("bad.int.too.wide"), 1);
}

}  // namespace
