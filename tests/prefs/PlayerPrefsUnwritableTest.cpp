// A healthy store that cannot be written (read-only file or folder, full
// disk) is not damage: it stays where it is and untouched, its progress is
// read, the player is told once, and the changes of the session are saved
// as soon as the store takes writes again.

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/prefs/FullDiskVfs.h"
#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/ScopedPermissionChecks.h"
#include "tests/prefs/ScratchMount.h"
#include "tests/prefs/StoreFiles.h"

namespace {

namespace fs = std::filesystem;
using store_files::DamagedNames;
using store_files::ReadBytes;

class UnwritableFixture;

// One way to make the store's disk refuse writes. Each step returns an
// empty string, or why this machine cannot do it.
struct Blocker {
    // Also becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    std::function<std::string(UnwritableFixture&)> prepare;  // picks the folder the store lives in
    // Runs only after prepare succeeded, so it may use what prepare put into the fixture without
    // checking for null.
    std::function<std::string(UnwritableFixture&)> block;
    std::function<void(UnwritableFixture&)> unblock;          // also called when not blocked
};

// GoogleTest finds this overload by argument lookup and prints the name for the parameter instead
// of the object's raw bytes.
void PrintTo(const Blocker& blocker, std::ostream* out) { *out << blocker.name; }

class UnwritableFixture : public PrefsFixture {
protected:
    // The order matters. Unblocking needs the mount or VFS still there, and the store must be
    // closed before either goes away. The base class comes last because it deletes the data
    // folder, which must be writable and no longer a mount point by then. `blocker_` is null when
    // a test ended before Prepare.
    void TearDown() override {
        if (blocker_) blocker_->unblock(*this);
        PlayerPrefs::Close();
        permissions.reset();
        mount.reset();
        vfs.reset();
        PrefsFixture::TearDown();
    }

    std::string Prepare(const Blocker& blocker) {
        // Only the address is kept, so the Blocker has to outlive the test, as the constants below
        // and GetParam() do.
        blocker_ = &blocker;
        // A subfolder of its own, so that a mode change or a mount affects the store and not the
        // whole data folder.
        folder = dataDir / "save";
        return blocker.prepare(*this);
    }
    std::string Block() { return blocker_->block(*this); }
    void Unblock() { blocker_->unblock(*this); }
    fs::path Store() const { return folder / "prefs.sqlite3"; }

    // A store holding some progress, closed, and memory emptied again.
    void WriteProgress() {
        ASSERT_TRUE(PlayerPrefs::Open(folder));
        PlayerPrefs::SetInt("Coins", 1200);
        PlayerPrefs::SetString("Pilot", "Ada");
        PlayerPrefs::Close();
        // The store is closed by now, so this empties memory only. Before Close it would have
        // deleted the progress from the file as well.
        PlayerPrefs::DeleteAll();
        ASSERT_TRUE(errors.empty());
    }

public:
    // This and the three owners below are public because the Blocker steps are free functions and
    // lambdas outside the class. An owner stays null when the chosen Blocker does not need it.
    fs::path folder;
    std::unique_ptr<ScopedPermissionChecks> permissions;
    std::unique_ptr<ScratchMount> mount;
    std::unique_ptr<FullDiskVfs> vfs;

private:
    const Blocker* blocker_ = nullptr;
};

// For failure messages: one message per line, and an empty string for an empty list.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

// Nothing to set up and no reason to skip. The folder is not created here; that is left to Open or
// to the test.
std::string UsePlainFolder(UnwritableFixture&) { return {}; }

std::string MountTmpfs(UnwritableFixture& f, const char* size) {
    f.mount = std::make_unique<ScratchMount>(f.folder, size);
    return f.mount->Mounted() ? std::string() : f.mount->Why();
}

std::string InstallFullDiskVfs(UnwritableFixture& f) {
    f.vfs = std::make_unique<FullDiskVfs>();
    return f.vfs->Installed() ? std::string() : "the stand-in VFS could not be registered";
}

// chmod alone does not stop root; the permission checks make it.
std::string ChmodAndCheckPermissions(UnwritableFixture& f, const fs::path& target, mode_t mode) {
    // If the permission checks cannot be enabled afterwards, the test is skipped with the mode
    // already changed, and TearDown's unblock restores it.
    if (chmod(target.c_str(), mode) != 0) return "chmod failed on " + target.string();
    f.permissions = std::make_unique<ScopedPermissionChecks>();
    return f.permissions->Active() ? std::string() : f.permissions->Why();
}

void RestoreMode(UnwritableFixture& f, const fs::path& target, mode_t mode) {
    // Gives the dropped capabilities back before the mode is changed. Without an earlier block
    // this does nothing, and the result of chmod is ignored because the target may not exist then.
    f.permissions.reset();
    chmod(target.c_str(), mode);
}

std::string FillTmpfs(UnwritableFixture& f) {
    // Zero means that the filler could not be opened or that its first write failed, so this step
    // cannot claim to have used up any space.
    if (f.mount->Fill() == 0) return "the tmpfs took no filler";
    return {};
}

// Only the database file loses its write bits; the folder around it still takes new files.
const Blocker kReadOnlyStoreFile{
    "ReadOnlyStoreFile", UsePlainFolder,
    [](UnwritableFixture& f) { return ChmodAndCheckPermissions(f, f.folder / "prefs.sqlite3", 0444); },
    [](UnwritableFixture& f) { RestoreMode(f, f.folder / "prefs.sqlite3", 0644); }};

// 0555 keeps read and search rights, so the store can be found and read, but nothing can be
// created, renamed or removed beside it.
const Blocker kReadOnlyFolder{
    "ReadOnlyDataFolder", UsePlainFolder,
    [](UnwritableFixture& f) { return ChmodAndCheckPermissions(f, f.folder, 0555); },
    [](UnwritableFixture& f) { RestoreMode(f, f.folder, 0755); }};

// The tmpfs is never filled here; it refuses writes because it is remounted read-only after the
// progress was written.
const Blocker kReadOnlyMount{
    "ReadOnlyMountedFolder", [](UnwritableFixture& f) { return MountTmpfs(f, "1m"); },
    [](UnwritableFixture& f) {
        return f.mount->SetReadOnly(true) ? std::string() : "cannot remount the tmpfs read-only";
    },
    [](UnwritableFixture& f) {
        // The mount is null if prepare never ran, and TearDown unblocks in every case once a
        // Blocker was chosen.
        if (f.mount) f.mount->SetReadOnly(false);
    }};

// Small, so that little filler is needed. Removing the filler gives the space back without
// touching the store.
const Blocker kFullTmpfs{"FullTmpfs", [](UnwritableFixture& f) { return MountTmpfs(f, "64k"); }, FillTmpfs,
                         [](UnwritableFixture& f) {
                             if (f.mount) f.mount->Unfill();
                         }};

const Blocker kFullDiskStandIn{"FullDiskStandIn", InstallFullDiskVfs,
                               [](UnwritableFixture& f) {
                                   f.vfs->SetFull(true);
                                   return std::string();
                               },
                               [](UnwritableFixture& f) {
                                   if (f.vfs) f.vfs->SetFull(false);
                               }};

class UnwritableStoreTest : public UnwritableFixture, public ::testing::WithParamInterface<Blocker> {};

TEST_P(UnwritableStoreTest, IsReadAndKeptAndTheSessionIsSavedOnceItIsWritable) {
    if (const std::string why = Prepare(GetParam()); !why.empty()) GTEST_SKIP() << why;
    WriteProgress();
    // Taken after the store was closed and before it is blocked, as the bytes each blocked start
    // must leave behind.
    const std::string healthy = ReadBytes(Store());
    ASSERT_FALSE(healthy.empty());
    if (const std::string why = Block(); !why.empty()) GTEST_SKIP() << why;

    // The second start shows that the first one changed nothing: it must read 1200 again, not the
    // 1251 that the first start set in memory.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start) + " while the store cannot be written");
        errors.clear();
        EXPECT_TRUE(PlayerPrefs::Open(folder));
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1200);
        EXPECT_EQ(PlayerPrefs::GetString("Pilot"), "Ada");
        EXPECT_TRUE(PlayerPrefs::CannotSave());
        PlayerPrefs::SetInt("Coins", 1250 + start);
        PlayerPrefs::SetString("Plane", "biplane");
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1250 + start);
        // One error for the whole start, although opening and two changes all met the blocked
        // store.
        ASSERT_EQ(errors.size(), 1u) << Joined(errors);
        EXPECT_NE(errors[0].find("progress cannot be saved"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(Store().string()), std::string::npos) << errors[0];
        PlayerPrefs::Close();
        // Empties memory after the close, so the values that the next start reads can only come
        // from the file.
        PlayerPrefs::DeleteAll();
        EXPECT_TRUE(DamagedNames(folder).empty()) << Joined(DamagedNames(folder));
        EXPECT_EQ(ReadBytes(Store()), healthy) << "a store that cannot be written is left as it is";
    }

    errors.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    PlayerPrefs::SetInt("Coins", 1500);
    PlayerPrefs::SetInt("Unlocked_Planes1", 1);
    EXPECT_TRUE(PlayerPrefs::CannotSave());
    // The store stays open across this, so the recovery happens within one session, without a
    // restart.
    Unblock();
    PlayerPrefs::SetString("Plane", "monoplane");  // finds the store writable and takes the others along
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    // The error from opening is still the only one; saving at last adds none.
    EXPECT_EQ(errors.size(), 1u) << Joined(errors);
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    errors.clear();
    warnings.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1500);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1"), 1);
    // Pilot was not set in this session, so finding it shows that the late save kept the progress
    // already stored.
    EXPECT_EQ(PlayerPrefs::GetString("Pilot"), "Ada");
    EXPECT_EQ(PlayerPrefs::GetString("Plane"), "monoplane");
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    EXPECT_TRUE(warnings.empty()) << Joined(warnings);
    EXPECT_TRUE(DamagedNames(folder).empty());
}

INSTANTIATE_TEST_SUITE_P(Prefs, UnwritableStoreTest,
                         ::testing::Values(kReadOnlyStoreFile, kReadOnlyFolder, kReadOnlyMount, kFullTmpfs,
                                           kFullDiskStandIn),
                         [](const auto& info) { return std::string(info.param.name); });

// Here the disk fills up while the store is open, or holds a damaged store, instead of blocking a
// healthy one before it is opened.
class FullDiskTest : public UnwritableFixture, public ::testing::WithParamInterface<Blocker> {};

TEST_P(FullDiskTest, ChangesMadeWhileTheDiskIsFullAreSavedWhenSpaceReturns) {
    if (const std::string why = Prepare(GetParam()); !why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    PlayerPrefs::SetInt("Coins", 100);
    PlayerPrefs::SetString("Pilot", "Ada");
    ASSERT_FALSE(PlayerPrefs::CannotSave());
    if (const std::string why = Block(); !why.empty()) GTEST_SKIP() << why;

    PlayerPrefs::SetInt("Coins", 200);
    // Stops the test here if the write went through, since everything after it depends on the disk
    // being full.
    ASSERT_TRUE(PlayerPrefs::CannotSave()) << "the full disk was never noticed";
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("progress cannot be saved"), std::string::npos) << errors[0];
    // Coins goes from 100 to 200 to 150 while nothing can be saved, so the later 150 shows that
    // the last value won.
    PlayerPrefs::Transaction([] {
        PlayerPrefs::SetInt("Unlocked_Planes1", 1);
        PlayerPrefs::SetInt("Coins", 150);
    });
    // A deletion has to wait for space like a set does; if it were lost, Ada would come back from
    // the file at the reopening below.
    PlayerPrefs::DeleteKey("Pilot");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 150);
    EXPECT_EQ(errors.size(), 1u) << "told once";

    Unblock();
    PlayerPrefs::SetInt("Stars", 3);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 150);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Pilot"));
    // `errors` was not cleared in this test, so a count of one also covers the recovery and the
    // reopening.
    EXPECT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_TRUE(DamagedNames(folder).empty());
}

// Real damage is still moved aside, but with no room for a fresh store none
// is left behind: no empty file to be taken for a fresh start next time, and
// no further copy per start.
TEST_P(FullDiskTest, DamagedStoreOnAFullDiskLeavesOneCopyAndNoEmptyStore) {
    if (const std::string why = Prepare(GetParam()); !why.empty()) GTEST_SKIP() << why;
    std::error_code ec;
    // No Open has run yet to create the folder. On the tmpfs it already exists as the mount point,
    // which is no error.
    fs::create_directories(folder, ec);
    store_files::WriteGarbage(Store());
    const std::string garbage = ReadBytes(Store());
    if (const std::string why = Block(); !why.empty()) GTEST_SKIP() << why;

    // The first start moves the damaged store aside. The next two find no store at all and must
    // neither make another copy nor leave an empty file.
    for (int start = 1; start <= 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start) + " on the full disk");
        errors.clear();
        EXPECT_FALSE(PlayerPrefs::Open(folder));
        EXPECT_EQ(errors.size(), 1u) << Joined(errors);
        EXPECT_TRUE(PlayerPrefs::CannotSave());
        EXPECT_FALSE(fs::exists(Store())) << "an empty store was left behind";
        const std::vector<std::string> copies = DamagedNames(folder);
        ASSERT_EQ(copies.size(), 1u) << Joined(copies);
        EXPECT_EQ(ReadBytes(folder / copies[0]), garbage);
        // Gives 7, 14 and 21, so the value found at the end tells which start was saved.
        PlayerPrefs::SetInt("Coins", 7 * start);
        // The third start stays open with 21 in memory, so it is the session saved once there is
        // room. The first two are closed and forgotten.
        if (start < 3) {
            PlayerPrefs::Close();
            PlayerPrefs::DeleteAll();
        }
    }
    Unblock();
    PlayerPrefs::SetInt("Stars", 2);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    errors.clear();
    ASSERT_TRUE(PlayerPrefs::Open(folder));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 21);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 2);
    EXPECT_TRUE(errors.empty()) << Joined(errors);
    // The damaged copy is kept even after a fresh store was written.
    EXPECT_EQ(DamagedNames(folder).size(), 1u);
}

// Only the Blockers that run out of space: a read-only folder or mount would not let the damaged
// file be renamed, and a read-only file leaves room for a new store.
INSTANTIATE_TEST_SUITE_P(Prefs, FullDiskTest, ::testing::Values(kFullTmpfs, kFullDiskStandIn),
                         [](const auto& info) { return std::string(info.param.name); });

using NoStoreYetTest = UnwritableFixture;

// A first start in a folder that takes no new file: nothing to read, so the
// whole session is what goes into the store once it can be created.
TEST_F(NoStoreYetTest, ReadOnlyFolderGetsTheStoreOnceItIsWritable) {
    if (const std::string why = Prepare(kReadOnlyFolder); !why.empty()) GTEST_SKIP() << why;
    // The folder has to exist before its mode can be changed, and with no store in it there is
    // nothing to load.
    fs::create_directories(folder);
    if (const std::string why = Block(); !why.empty()) GTEST_SKIP() << why;

    // Returns false here, while a blocked store that can be read makes Open return true. Later
    // changes are still kept in memory.
    EXPECT_FALSE(PlayerPrefs::Open(folder));
    ASSERT_EQ(errors.size(), 1u) << Joined(errors);
    EXPECT_NE(errors[0].find("progress cannot be saved"), std::string::npos) << errors[0];
    EXPECT_TRUE(PlayerPrefs::CannotSave());
    PlayerPrefs::SetInt("Coins", 10);
    PlayerPrefs::SetInt("Coins", 11);
    EXPECT_FALSE(fs::exists(Store()));

    Unblock();
    // The first change after unblocking has to create the store and write the earlier Coins along
    // with Stars.
    PlayerPrefs::SetInt("Stars", 1);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();

    ASSERT_TRUE(PlayerPrefs::Open(folder));
    // The second value set while blocked, not the 10 before it.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 11);
    EXPECT_EQ(PlayerPrefs::GetInt("Stars"), 1);
    EXPECT_EQ(errors.size(), 1u) << Joined(errors);
}

}  // namespace
