// The observer hears every change once, after it has taken effect, and
// nothing else: not reads, not deleting a key that is not there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/prefs/PrefValue.h"
#include "tests/prefs/PrefsFixture.h"

namespace {

// One call of the observer, kept as copies because the observer is handed a view of the key and a
// pointer to the value.
struct Heard {
    std::string key;
    std::optional<PrefValue> value;  // none: deleted
};

class PlayerPrefsObserverTest : public PrefsFixture {
protected:
    // Starts recording into `heard`. A null value pointer means deletion and is stored as an empty
    // optional. Changes made before this call are not recorded.
    void Listen() {
        PlayerPrefs::SetObserver([this](std::string_view key, const PrefValue* value) {
            heard.push_back({std::string(key), value ? std::optional<PrefValue>(*value) : std::nullopt});
        });
    }
    std::vector<Heard> heard;
};

TEST_F(PlayerPrefsObserverTest, EachChangeIsHeardOnceWithItsNewValue) {
    // One change and the single call it should cause. The cases run in order on the same entries:
    // writing a string over an int needs "coins" from earlier cases, and DeleteKey needs "pilot"
    // to exist.
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string key;
        // The alternatives must match those of PrefValue's own variant, since the two are compared
        // directly, type included.
        std::optional<std::variant<int32_t, float, std::string>> value;
    };
    const Case cases[] = {
        {"SetInt", [] { PlayerPrefs::SetInt("coins", 3); }, "coins", int32_t{3}},
        {"SetInt again", [] { PlayerPrefs::SetInt("coins", -7); }, "coins", int32_t{-7}},
        {"SetFloat", [] { PlayerPrefs::SetFloat("volume", 0.25f); }, "volume", 0.25f},
        {"SetString", [] { PlayerPrefs::SetString("pilot", "Ada"); }, "pilot", std::string("Ada")},
        {"SetString over an int", [] { PlayerPrefs::SetString("coins", "many"); }, "coins", std::string("many")},
        {"DeleteKey", [] { PlayerPrefs::DeleteKey("pilot"); }, "pilot", std::nullopt},
        {"DeleteAll", [] { PlayerPrefs::DeleteAll(); }, "", std::nullopt},
    };
    // The same changes run without a file and then with one, as the observer must be told in both
    // modes. DeleteAll comes last and leaves nothing behind for the second pass.
    for (bool onDisk : {false, true}) {
        if (onDisk) {
            ASSERT_TRUE(PlayerPrefs::Open(dataDir));
        }
        Listen();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (onDisk ? " (file open)" : " (memory only)"));
            heard.clear();
            c.change();
            // DeleteAll also makes one call, with an empty key and no value, although "coins" and
            // "volume" are both still set at that point.
            ASSERT_EQ(heard.size(), 1u);
            EXPECT_EQ(heard[0].key, c.key);
            ASSERT_EQ(heard[0].value.has_value(), c.value.has_value());
            if (c.value) {
                EXPECT_EQ(heard[0].value->value, *c.value);
            }
        }
        PlayerPrefs::SetObserver({});
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(PlayerPrefsObserverTest, ReadsAndDeletingAMissingKeyAreNotHeard) {
    // Set before listening starts, so the reads and the deletion of "missing" are all that could
    // be heard.
    PlayerPrefs::SetInt("coins", 3);
    Listen();
    PlayerPrefs::GetInt("coins");
    PlayerPrefs::GetFloat("coins");
    PlayerPrefs::GetString("missing", "x");
    PlayerPrefs::HasKey("coins");
    PlayerPrefs::DeleteKey("missing");
    EXPECT_TRUE(heard.empty());
}

TEST_F(PlayerPrefsObserverTest, TheObserverSeesTheStoreAlreadyChanged) {
    ASSERT_TRUE(PlayerPrefs::Open(dataDir));
    PlayerPrefs::SetInt("stars", 1);
    std::vector<std::string> seen;
    // Ignores the value it is handed and asks the store instead, to show that memory has already
    // changed when the observer runs.
    PlayerPrefs::SetObserver([&](std::string_view key, const PrefValue*) {
        seen.push_back(std::string(key) + "=" + std::to_string(PlayerPrefs::GetInt("stars", -1)) +
                       (PlayerPrefs::HasKey("stars") ? "" : " gone"));
    });
    PlayerPrefs::SetInt("stars", 2);
    PlayerPrefs::DeleteKey("stars");
    // After the deletion the lookup falls back to its default of -1 and HasKey is false, which
    // gives "stars=-1 gone".
    EXPECT_EQ(seen, (std::vector<std::string>{"stars=2", "stars=-1 gone"}));

    // The change the observer heard is already committed.
    PlayerPrefs::SetInt("stars", 3);
    // The observer refers to the local `seen`, so it is removed before the test ends.
    PlayerPrefs::SetObserver({});
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(PlayerPrefs::GetInt("stars"), 3);
}

TEST_F(PlayerPrefsObserverTest, AnObserverMayWriteAndReplaceItself) {
    int heardWrites = 0;
    PlayerPrefs::SetObserver([&](std::string_view key, const PrefValue*) {
        ++heardWrites;
        // The nested call arrives with "last.level.seen", which matches neither condition, so the
        // recursion ends there.
        if (key == "level") PlayerPrefs::SetInt("last.level.seen", 1);  // heard too, by the same observer
        // The observer is replaced while it is still running, which PlayerPrefs has to allow.
        if (key == "quit") PlayerPrefs::SetObserver({});
    });
    PlayerPrefs::SetInt("level", 4);
    // "level" and the nested "last.level.seen" make two calls. "quit" makes the third, and "after"
    // is no longer heard.
    EXPECT_EQ(heardWrites, 2);
    PlayerPrefs::SetInt("quit", 1);
    PlayerPrefs::SetInt("after", 1);
    EXPECT_EQ(heardWrites, 3) << "nothing is heard once the observer removed itself";
    EXPECT_EQ(PlayerPrefs::GetInt("last.level.seen"), 1);
}

}  // namespace
