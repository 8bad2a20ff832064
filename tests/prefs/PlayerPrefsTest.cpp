/*
 * Checks the everyday behaviour of PlayerPrefs: typed values, deletion, listing, and fallbacks
 * when the file or folder cannot be used. Entries are written through its static interface and
 * read back, first from memory and then, after closing and reopening, from the file. Where the
 * file itself matters, a second SQLite connection inspects or locks it. The store is shared by the
 * whole process, and the fixture collects reported errors and warnings, so many tests also check
 * how much was reported.
 */
#include <bit>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/ScopedEnv.h"
#include "tests/prefs/SqliteFile.h"

namespace {

using PlayerPrefsTest = PrefsFixture;

constexpr int32_t kIntCases[] = {0, 1, -1, -123456789, std::numeric_limits<int32_t>::min(),
                                 std::numeric_limits<int32_t>::max()};

// Bit patterns that a detour through double, text or a REAL column would
// change or lose: a quiet NaN with a payload, negative zero, the smallest
// subnormal, one ulp above 1, and values with no short decimal form.
constexpr uint32_t kFloatBitCases[] = {0x7fc01234u, 0x80000000u, 0x00000001u, 0x3f800001u,
                                       0x3dcccccdu, 0x7f7fffffu, 0xff800000u, 0xc0490fdbu};

// The explicit length of 12 keeps the embedded NUL and the "nul" after it; without it the string
// would end at "embedded". The 5000-character value is longer than a 4096-byte page.
const std::string kStringCases[] = {
    "",
    "plain",
    "Ünïcødé ✈ 日本語 — 🛩️",
    std::string("embedded\0nul", 12),
    std::string(5000, 'x'),
};

// Without Open, memory alone serves the setters and getters, and that is not an error.
TEST_F(PlayerPrefsTest, WorksInMemoryWhenNeverOpened) {
    PlayerPrefs::SetInt("coins", 12);
    PlayerPrefs::SetFloat("volume", 0.25f);
    PlayerPrefs::SetString("pilot", "Ada");

    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetString("pilot"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -5), -5);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, ValuesRoundTripExactlyAcrossReopen) {
    // Neither folder exists yet, so Open has to create the whole path.
    ASSERT_TRUE(PlayerPrefs::Open(dataDir / "nested" / "deeper"));
    for (size_t i = 0; i < std::size(kIntCases); ++i) PlayerPrefs::SetInt("int." + std::to_string(i), kIntCases[i]);
    for (size_t i = 0; i < std::size(kFloatBitCases); ++i)
        PlayerPrefs::SetFloat("float." + std::to_string(i), std::bit_cast<float>(kFloatBitCases[i]));
    for (size_t i = 0; i < std::size(kStringCases); ++i)
        PlayerPrefs::SetString("string." + std::to_string(i), kStringCases[i]);

    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();  // memory only now: what follows must come from the file
    ASSERT_TRUE(PlayerPrefs::Open(dataDir / "nested" / "deeper"));

    // The default of 99 is none of the cases, so a lost entry cannot pass as a match.
    for (size_t i = 0; i < std::size(kIntCases); ++i)
        EXPECT_EQ(PlayerPrefs::GetInt("int." + std::to_string(i), 99), kIntCases[i]) << i;
    // Compared as bits, because a NaN never equals itself and negative zero equals zero, so
    // comparing floats would fail on one and miss a change in the other.
    for (size_t i = 0; i < std::size(kFloatBitCases); ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("float." + std::to_string(i), 99.0f)),
                  kFloatBitCases[i])
            << std::hex << kFloatBitCases[i];
    for (size_t i = 0; i < std::size(kStringCases); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("string." + std::to_string(i), "default"), kStringCases[i]) << i;
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlayerPrefsTest, EntriesListEveryKeyInKeyOrderWithItsValue) {
    PlayerPrefs::SetString("b", "two");
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::SetFloat("a", 0.5f);
    PlayerPrefs::SetInt("B", 4);
    PlayerPrefs::DeleteKey("c");
    const auto entries = PlayerPrefs::Entries();
    // "c" was deleted and must not be listed. Keys sort by byte value, so "B" (0x42) comes before
    // "a" (0x61), whatever order they were set in.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "B");
    EXPECT_EQ(std::get<int32_t>(entries[0].second.value), 4);
    EXPECT_EQ(entries[1].first, "a");
    EXPECT_EQ(std::get<float>(entries[1].second.value), 0.5f);
    EXPECT_EQ(entries[2].first, "b");
    EXPECT_EQ(std::get<std::string>(entries[2].second.value), "two");
}

TEST_F(PlayerPrefsTest, StoreFileUsesWriteAheadLog) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("a", 1);
    // A second connection looks at the file while the store is still open, as write-ahead logging
    // lets readers in beside a writer.
    SqliteFile file(StoreFile());
    EXPECT_EQ(file.QueryText("PRAGMA journal_mode"), "wal");
}

TEST_F(PlayerPrefsTest, ReadingAsAnotherTypeGivesTheDefault) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("int", 7);
    PlayerPrefs::SetFloat("float", 1.5f);
    PlayerPrefs::SetString("string", "12");

    // The first pass reads what was just set, the second what was loaded from the file, so the
    // type has to be stored along with the value.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(PlayerPrefs::GetFloat("int", -2.0f), -2.0f);
        EXPECT_EQ(PlayerPrefs::GetString("int", "d"), "d");
        EXPECT_EQ(PlayerPrefs::GetInt("float", -2), -2);
        EXPECT_EQ(PlayerPrefs::GetString("float", "d"), "d");
        // "12" would parse as a number, but a string is not converted: the caller gets the
        // default.
        EXPECT_EQ(PlayerPrefs::GetInt("string", -2), -2);
        EXPECT_EQ(PlayerPrefs::GetFloat("string", -2.0f), -2.0f);
        EXPECT_TRUE(PlayerPrefs::HasKey("string"));
        ASSERT_TRUE(Reopen());
    }
}

TEST_F(PlayerPrefsTest, WritingAnotherTypeReplacesTheValue) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("best", 40);
    PlayerPrefs::SetString("best", "forty");
    ASSERT_TRUE(Reopen());

    EXPECT_EQ(PlayerPrefs::GetString("best"), "forty");
    EXPECT_EQ(PlayerPrefs::GetInt("best", -1), -1);
    SqliteFile file(StoreFile());
    // One row in all: the new type replaced the old entry, where keeping one row per type would
    // leave two.
    EXPECT_EQ(file.QueryText("SELECT count(*) FROM prefs"), "1");
}

TEST_F(PlayerPrefsTest, DeletionsArePersisted) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("keep", 1);
    PlayerPrefs::SetInt("drop", 2);
    PlayerPrefs::DeleteKey("drop");
    // Deleting a key that was never set does nothing and, as the last line checks, reports no
    // error.
    PlayerPrefs::DeleteKey("never.set");
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    ASSERT_TRUE(Reopen());
    EXPECT_TRUE(PlayerPrefs::HasKey("keep"));
    EXPECT_FALSE(PlayerPrefs::HasKey("drop"));
    EXPECT_EQ(PlayerPrefs::GetInt("drop", -1), -1);

    // The store is open here, so this clears the file as well, unlike the tests that call it after
    // Close to empty memory alone. A write straight afterwards must still be saved.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    PlayerPrefs::SetString("after.clear", "yes");
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(PlayerPrefs::HasKey("keep"));
    EXPECT_EQ(PlayerPrefs::GetString("after.clear"), "yes");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTest, KeysAndTextThatLookLikeSqlAreStoredVerbatim) {
    // Quotes, statement ends, parameter markers, wildcards and the empty key: each would break or
    // change a statement if it were pasted into the SQL text.
    const std::string keys[] = {
        "'; DROP TABLE prefs; --", "\"double\" 'single' `back`", "?1", ":name @p $x", "%_*", "a'); DELETE FROM prefs; --",
        "",
    };
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    // An entry no other step touches; if a key ran as SQL and dropped or emptied the table, this
    // would be gone.
    PlayerPrefs::SetInt("sentinel", 5);
    for (const std::string& key : keys) PlayerPrefs::SetString(key, key + " value');--");
    ASSERT_TRUE(Reopen());

    EXPECT_EQ(PlayerPrefs::GetInt("sentinel"), 5);
    for (const std::string& key : keys) EXPECT_EQ(PlayerPrefs::GetString(key, "missing"), key + " value');--") << key;
    // Deletion takes the key by another statement, so it is tried with a hostile key too, and the
    // neighbouring entries must remain.
    PlayerPrefs::DeleteKey(keys[0]);
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(PlayerPrefs::HasKey(keys[0]));
    EXPECT_TRUE(PlayerPrefs::HasKey(keys[1]));
    EXPECT_EQ(PlayerPrefs::GetInt("sentinel"), 5);
}

TEST_F(PlayerPrefsTest, UnusableDataFolderFallsBackToMemory) {
    const std::filesystem::path notAFolder = dataDir / "occupied";
    // A regular file at that path means the folder can be neither created nor used.
    std::ofstream(notAFolder) << "a file where the data folder should be";

    EXPECT_FALSE(PlayerPrefs::Open(notAFolder));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(notAFolder.string()), std::string::npos) << errors[0];
    PlayerPrefs::SetInt("coins", 3);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
    // Later writes stay in memory and do not repeat the error from Open.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PlayerPrefsTest, FailedWritesAreReportedOnceAndSavedWithTheNextWriteThatWorks) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    // Saved before the lock is taken, so its deletion below has a real row to remove once writing
    // works again.
    PlayerPrefs::SetInt("lost.c", 9);
    {
        SqliteFile other(StoreFile());
        other.Exec("BEGIN EXCLUSIVE");  // holds the write lock, so our commits fail as busy
        // "lost.a" is set, deleted and set again while nothing can be saved. Its last state, 3, is
        // what has to reach the file, not the first value or the deletion.
        PlayerPrefs::SetInt("lost.a", 1);
        PlayerPrefs::SetFloat("lost.b", 2.0f);
        PlayerPrefs::DeleteKey("lost.a");
        PlayerPrefs::SetInt("lost.a", 3);
        PlayerPrefs::DeleteKey("lost.c");
        EXPECT_TRUE(PlayerPrefs::CannotSave());
        other.Exec("ROLLBACK");
    }
    // Five changes failed but one error was reported, so a lasting fault does not flood the log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(StoreFile().string()), std::string::npos) << errors[0];
    EXPECT_EQ(PlayerPrefs::GetInt("lost.a"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("lost.b"), 2.0f);

    // The first write that succeeds also carries the changes that are still waiting, the deletion
    // of "lost.c" among them, and clears CannotSave().
    PlayerPrefs::SetInt("saved", 4);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("lost.a"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("lost.b"), 2.0f);
    EXPECT_FALSE(PlayerPrefs::HasKey("lost.c"));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(PlayerPrefsTest, StoreHeldByAnotherProcessIsLeftInPlace) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("coins", 9);
    PlayerPrefs::Close();
    {
        SqliteFile other(StoreFile());
        // In write-ahead mode BEGIN EXCLUSIVE still admits readers. Exclusive locking mode, set
        // before the first access, shuts them out too, so Open cannot even read the store.
        other.Exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;");
        EXPECT_FALSE(PlayerPrefs::Open(dataDir));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("in use"), std::string::npos) << errors[0];
        other.Exec("COMMIT");
    }
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
    // A busy store is not a damaged one: moving it aside would take the file away from the process
    // that is using it.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

TEST_F(PlayerPrefsTest, DefaultDataDirIsThePerUserFolder) {
    ScopedEnv xdg("XDG_DATA_HOME", (dataDir / "xdg").string());
    const std::filesystem::path folder = PlayerPrefs::DefaultDataDir("Maker", "Game");
    // The empty last component gives the expected path a trailing separator; both sides are
    // normalised before comparing. The folder must already exist when the call returns.
    EXPECT_EQ(std::filesystem::path(folder).lexically_normal(), (dataDir / "xdg" / "Maker" / "Game" / "").lexically_normal());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(PlayerPrefsTest, DefaultDataDirFallsBackToLocalDataFolder) {
    // With neither variable set there is no per-user place to derive, so the result is "data"
    // under the current directory, with one warning.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    EXPECT_EQ(PlayerPrefs::DefaultDataDir("Maker", "Game"), std::filesystem::absolute("data"));
    EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
