// Writes grouped in PlayerPrefs::Transaction reach the file together or not
// at all; memory and the observer agree with what was committed.

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/PrefValue.h"
#include "tests/prefs/FullDiskVfs.h"
#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/SqliteFile.h"

namespace {

// Each test compares up to three views of the same change: memory through the PlayerPrefs getters,
// the observer's lines in `heard`, and the committed rows that OnDisk reads through a separate
// SqliteFile. Listen is called after the set-up writes, so `heard` holds only what the test itself
// causes. Tests that reopen the store detach the observer first, and the fixture's TearDown
// detaches it too, because the observer captures `this` and writes into a member of the test.
class PlayerPrefsTransactionTest : public PrefsFixture {
protected:
    void Listen() {
        // A null value means a deletion. An int32 350 under Coins becomes "Coins=350" and a string
        // "1" under CurrentPlane becomes "CurrentPlane='1'"; a value of another type leaves the
        // bare key.
        PlayerPrefs::SetObserver([this](std::string_view key, const PrefValue* value) {
            std::string line(key);
            if (!value)
                line += " deleted";
            else if (const auto* number = std::get_if<int32_t>(&value->value))
                line += "=" + std::to_string(*number);
            else if (const auto* text = std::get_if<std::string>(&value->value))
                line += "='" + *text + "'";
            heard.push_back(line);
        });
    }

    // What the file holds for `key`, read past PlayerPrefs.
    std::string OnDisk(const std::string& key) {
        SqliteFile file(StoreFile());
        // The coalesce turns a missing row into 'none', so an absent key can be told from one
        // stored as 0.
        return file.QueryText("SELECT coalesce((SELECT value FROM prefs WHERE key = '" + key + "'), 'none')");
    }

    std::vector<std::string> heard;
};

TEST_F(PlayerPrefsTransactionTest, ChangesCommitTogetherWhenItEndsAndAreThenHeardInOrder) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("Coins", 1000);
    PlayerPrefs::SetInt("Unlocked_Planes1", 0);
    // Attached only now, so the two starting values above are not among the lines compared later.
    Listen();

    PlayerPrefs::Transaction([&] {
        PlayerPrefs::SetInt("Unlocked_Planes1", 1);
        EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1"), 1) << "reads inside see the change";
        // The separate reader sees committed rows only, so it still finds 0 while memory already
        // answers 1.
        EXPECT_EQ(OnDisk("Unlocked_Planes1"), "0") << "nothing is committed before the end";
        EXPECT_TRUE(heard.empty()) << "nothing is told before the commit";
        PlayerPrefs::SetInt("Coins", 400);
        // Coins is set twice on purpose: the observer must hear 400 and then 350, not a merged
        // change, while the file ends up with 350.
        PlayerPrefs::SetInt("Coins", 350);
        PlayerPrefs::SetString("CurrentPlane", "1");
    });

    EXPECT_EQ(heard, (std::vector<std::string>{"Unlocked_Planes1=1", "Coins=400", "Coins=350", "CurrentPlane='1'"}));
    EXPECT_EQ(OnDisk("Unlocked_Planes1"), "1");
    EXPECT_EQ(OnDisk("Coins"), "350");
    PlayerPrefs::SetObserver({});
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 350);
    EXPECT_EQ(PlayerPrefs::GetString("CurrentPlane"), "1");
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsTransactionTest, NestedTransactionCommitsWithTheOuterOne) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::Transaction([&] {
        PlayerPrefs::Transaction([] { PlayerPrefs::SetInt("Inner", 1); });
        // The inner transaction has ended here, yet its row must stay invisible to other readers
        // until the outer one commits.
        EXPECT_EQ(OnDisk("Inner"), "none");
        PlayerPrefs::SetInt("Outer", 2);
    });
    EXPECT_EQ(OnDisk("Inner"), "1");
    EXPECT_EQ(OnDisk("Outer"), "2");
}

TEST_F(PlayerPrefsTransactionTest, DeletionsInsideCommitWithTheRest) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("Keep", 1);
    PlayerPrefs::SetInt("Drop", 2);
    // No single DeleteKey touches this key, so its later absence can only come from DeleteAll.
    PlayerPrefs::SetInt("Cleared", 3);
    {
        SqliteFile file(StoreFile());
        file.Exec("INSERT INTO prefs VALUES('Unreadable', 9, 1)");  // skipped at load, still in the file
    }
    ASSERT_TRUE(Reopen());
    Listen();

    PlayerPrefs::Transaction([] {
        PlayerPrefs::DeleteKey("Drop");
        // Memory does not know this key, since loading skipped its row, but the row must still
        // leave the file.
        PlayerPrefs::DeleteKey("Unreadable");
        PlayerPrefs::DeleteKey("Never.Set");
    });
    // Only Drop was in memory, so only its deletion is told; the skipped row and the key that was
    // never set stay silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"Drop deleted"}));
    EXPECT_EQ(OnDisk("Drop"), "none");
    EXPECT_EQ(OnDisk("Unreadable"), "none");
    EXPECT_EQ(OnDisk("Keep"), "1");

    heard.clear();
    PlayerPrefs::Transaction([] {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("Keep", 5);
    });
    // DeleteAll is told as one line with an empty key, not once per key, and the set that follows
    // it comes after.
    EXPECT_EQ(heard, (std::vector<std::string>{" deleted", "Keep=5"}));
    EXPECT_EQ(OnDisk("Cleared"), "none");
    PlayerPrefs::SetObserver({});
    // Emptied so that the check below judges only the coming load, not the earlier one that met
    // the unreadable row.
    warnings.clear();
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("Keep"), 5);
    EXPECT_FALSE(PlayerPrefs::HasKey("Cleared"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PlayerPrefsTransactionTest, ThrowingUndoesItsChangesAndTellsNothing) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("Coins", 1000);
    PlayerPrefs::SetString("Pilot", "Ada");
    Listen();

    // The body overlaps its own changes, with a set, deletions and the same key set again, so the
    // undo has to get back to the state before the first of them: Coins 1000, not 1 or 2. The
    // exception must also reach the caller.
    EXPECT_THROW(PlayerPrefs::Transaction([] {
                     PlayerPrefs::SetInt("Coins", 1);
                     PlayerPrefs::DeleteKey("Pilot");
                     PlayerPrefs::DeleteAll();
                     PlayerPrefs::SetInt("Coins", 2);
                     PlayerPrefs::SetInt("New", 5);
                     throw std::runtime_error("purchase refused");
                 }),
                 std::runtime_error);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1000);
    EXPECT_EQ(PlayerPrefs::GetString("Pilot"), "Ada");
    EXPECT_FALSE(PlayerPrefs::HasKey("New"));
    EXPECT_TRUE(heard.empty());

    // A throw caught inside an outer transaction undoes only its own part.
    PlayerPrefs::Transaction([] {
        PlayerPrefs::SetInt("A", 1);
        try {
            PlayerPrefs::Transaction([] {
                // Undoing this must bring A back to the outer transaction's 1, not to absent, and
                // must leave the outer transaction able to go on and commit C.
                PlayerPrefs::SetInt("A", 2);
                PlayerPrefs::SetInt("B", 2);
                throw 7;
            });
        } catch (int) {
        }
        PlayerPrefs::SetInt("C", 3);
    });
    // The inner A=2 and B=2 were dropped from what waits to be told, while the changes around them
    // kept their order.
    EXPECT_EQ(heard, (std::vector<std::string>{"A=1", "C=3"}));
    PlayerPrefs::SetObserver({});
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1000);
    EXPECT_EQ(PlayerPrefs::GetString("Pilot"), "Ada");
    EXPECT_FALSE(PlayerPrefs::HasKey("New"));
    EXPECT_EQ(PlayerPrefs::GetInt("A"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("B"));
    EXPECT_EQ(PlayerPrefs::GetInt("C"), 3);
}

TEST_F(PlayerPrefsTransactionTest, OnAFullDiskNeitherChangeLandsUntilBothDo) {
    FullDiskVfs vfs;
    ASSERT_TRUE(vfs.Installed());
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("Coins", 1000);
    PlayerPrefs::SetInt("Unlocked_Planes1", 0);

    vfs.SetFull(true);
    PlayerPrefs::Transaction([] {
        PlayerPrefs::SetInt("Unlocked_Planes1", 1);
        PlayerPrefs::SetInt("Coins", 400);
    });
    // A commit that fails for lack of space does not throw and does not roll memory back: the game
    // goes on with 400 while the file keeps 1000.
    EXPECT_TRUE(PlayerPrefs::CannotSave());
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 400);
    EXPECT_EQ(PlayerPrefs::GetInt("Unlocked_Planes1"), 1);
    EXPECT_GT(vfs.Refused(), 0);
    // Our own reader needs a -shm of its own, so it looks with room to spare.
    vfs.SetFull(false);
    EXPECT_EQ(OnDisk("Coins"), "1000");
    EXPECT_EQ(OnDisk("Unlocked_Planes1"), "0");
    // Room alone clears nothing; the flag stays until a later change is written.
    EXPECT_TRUE(PlayerPrefs::CannotSave()) << "looking saved nothing";

    // An unrelated change is enough to carry both waiting ones into the file.
    PlayerPrefs::SetInt("Stars", 1);
    EXPECT_FALSE(PlayerPrefs::CannotSave());
    EXPECT_EQ(OnDisk("Coins"), "400");
    EXPECT_EQ(OnDisk("Unlocked_Planes1"), "1");
    // `vfs` is destroyed when this body ends, before TearDown runs, so the store has to be closed
    // while it still exists.
    PlayerPrefs::Close();
}

TEST_F(PlayerPrefsTransactionTest, OpenAndCloseInsideAreRefused) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::Transaction([&] {
        PlayerPrefs::SetInt("Coins", 5);
        EXPECT_FALSE(PlayerPrefs::Open(dataDir / "elsewhere"));
        PlayerPrefs::Close();
    });
    // One error for the refused Open and one for the refused Close.
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(OnDisk("Coins"), "5") << "the store stayed open and took the commit";
}

}  // namespace
