// A 0-byte store is one of two things. Alone, it is a first start killed
// before its first write: a fresh start. Next to a `.damaged-` copy, it is a
// recovery that moved the store aside and then could not create a new one:
// the newest copy that still reads as a store of ours is the progress.

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/ScopedPermissionChecks.h"
#include "tests/prefs/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using store_files::DamagedNames;
using store_files::ReadBytes;
using store_files::WriteBytes;

constexpr const char* kCopy = "prefs.sqlite3.damaged-";

class EmptyStoreFixture : public PrefsFixture {
public:
    // A real store holding `coins`, made in a folder of its own and moved in
    // under `name`.
    void MakeStoreCopy(const std::string& name, int32_t coins) {
        const fs::path scratch = dataDir / ("scratch-" + name);
        ASSERT_TRUE(PlayerPrefs::Open(scratch));
        PlayerPrefs::SetInt("Coins", coins);
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        fs::rename(scratch / "prefs.sqlite3", dataDir / name);
        fs::remove_all(scratch);
    }

    // A copy whose coins live only in its -wal, as a store moved aside while
    // its last commits had not been checkpointed.
    void MakeStoreCopyWithWal(const std::string& name, int32_t coins) {
        const fs::path scratch = dataDir / ("scratch-" + name);
        ASSERT_TRUE(PlayerPrefs::Open(scratch));
        PlayerPrefs::SetInt("Coins", coins);
        WriteBytes(dataDir / name, ReadBytes(scratch / "prefs.sqlite3"));
        WriteBytes(dataDir / (name + "-wal"), ReadBytes(scratch / "prefs.sqlite3-wal"));
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        fs::remove_all(scratch);
    }

    // An empty store of ours: schema, no entries.
    void MakeEmptyStoreCopy(const std::string& name) {
        const fs::path scratch = dataDir / ("scratch-" + name);
        ASSERT_TRUE(PlayerPrefs::Open(scratch));
        PlayerPrefs::Close();
        fs::rename(scratch / "prefs.sqlite3", dataDir / name);
        fs::remove_all(scratch);
    }

    void WriteBytesBeside(const std::string& name, const std::string& bytes) { WriteBytes(dataDir / name, bytes); }
    void WriteGarbageBeside(const std::string& name) { store_files::WriteGarbage(dataDir / name); }
    void WriteEmptyStore() { WriteBytes(StoreFile(), ""); }
};

struct EmptyStoreCase {
    const char* name;
    std::function<void(EmptyStoreFixture&)> arrange;  // the files beside the empty store
    std::optional<int32_t> coins;                     // what the start finds; none: a fresh start
    std::vector<std::string> copiesLeft;              // every `.damaged-` name afterwards
};

void PrintTo(const EmptyStoreCase& c, std::ostream* out) { *out << c.name; }

class EmptyStoreTest : public EmptyStoreFixture, public ::testing::WithParamInterface<EmptyStoreCase> {};

const std::string kOld = std::string(kCopy) + "20240101-120000";
const std::string kMiddle = std::string(kCopy) + "20240102-090000";
const std::string kNewest = std::string(kCopy) + "20240103-000000";

const EmptyStoreCase kEmptyStoreCases[] = {
    {"AloneIsAFreshStart", [](EmptyStoreFixture&) {}, std::nullopt, {}},
    {"HealthyCopyIsTakenBack", [](EmptyStoreFixture& f) { f.MakeStoreCopy(kOld, 1200); }, 1200, {}},
    {"CopyComesBackWithItsWal", [](EmptyStoreFixture& f) { f.MakeStoreCopyWithWal(kOld, 3300); }, 3300, {}},
    {"NewestReadableCopyWins",
     [](EmptyStoreFixture& f) {
         f.MakeStoreCopy(kOld, 100);
         f.MakeStoreCopy(kMiddle, 200);
         f.WriteBytesBeside(kMiddle + "-1", "");  // what every later failed start used to add
         f.MakeEmptyStoreCopy(kMiddle + "-2");
         f.WriteGarbageBeside(kNewest);
     },
     200,
     {kOld, kMiddle + "-1", kMiddle + "-2", kNewest}},
    {"CounterOrdersCopiesOfOneSecond",
     [](EmptyStoreFixture& f) {
         f.MakeStoreCopy(kMiddle + "-2", 220);
         f.MakeStoreCopy(kMiddle + "-10", 230);
         f.MakeStoreCopy(kMiddle, 210);
     },
     230,
     {kMiddle, kMiddle + "-2"}},
    {"OnlyRealDamageBesideIsAFreshStart",
     [](EmptyStoreFixture& f) {
         f.WriteGarbageBeside(kOld);
         f.WriteBytesBeside(kOld + "-1", "");
     },
     std::nullopt,
     {kOld, kOld + "-1"}},
};

TEST_P(EmptyStoreTest, StartsFreshOrTakesTheProgressBack) {
    const EmptyStoreCase& c = GetParam();
    c.arrange(*this);
    ASSERT_FALSE(HasFailure());
    WriteEmptyStore();
    errors.clear();
    warnings.clear();

    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    EXPECT_TRUE(errors.empty());
    if (c.coins) {
        EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), *c.coins);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(StoreFile().string()), std::string::npos) << warnings[0];
    } else {
        EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
        EXPECT_TRUE(warnings.empty());
    }
    EXPECT_EQ(DamagedNames(dataDir), c.copiesLeft);

    PlayerPrefs::SetInt("Stars", 4);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    EXPECT_GT(fs::file_size(StoreFile()), 0u);
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 4);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), c.coins.value_or(-1));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(warnings.size(), c.coins ? 1u : 0u) << "the copy is taken back once";
    EXPECT_EQ(DamagedNames(dataDir), c.copiesLeft);
}

INSTANTIATE_TEST_SUITE_P(Prefs, EmptyStoreTest, ::testing::ValuesIn(kEmptyStoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

using EmptyStoreInReadOnlyFolderTest = EmptyStoreFixture;

// The copy cannot be renamed back: its progress is read from where it is,
// and nothing is written, or a new store without that progress would hide
// the copy from the next start.
TEST_F(EmptyStoreInReadOnlyFolderTest, ReadsTheCopyWhereItIsAndWritesNothing) {
    MakeStoreCopy(kOld, 1200);
    WriteEmptyStore();
    ASSERT_EQ(chmod(dataDir.c_str(), 0555), 0);
    std::optional<ScopedPermissionChecks> checks;
    checks.emplace();
    if (!checks->Active()) {
        chmod(dataDir.c_str(), 0755);
        GTEST_SKIP() << checks->Why();
    }
    errors.clear();

    EXPECT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1200);
    EXPECT_TRUE(PlayerPrefs::CannotSave());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("progress cannot be saved"), std::string::npos) << errors[0];
    PlayerPrefs::SetInt("Coins", 1300);
    PlayerPrefs::Close();
    checks.reset();
    ASSERT_EQ(chmod(dataDir.c_str(), 0755), 0);
    EXPECT_EQ(fs::file_size(StoreFile()), 0u);

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1200);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    EXPECT_TRUE(DamagedNames(dataDir).empty());
}

}  // namespace
