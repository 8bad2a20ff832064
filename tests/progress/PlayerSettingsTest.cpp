// The settings in the preference store: absent entries read as defaults,
// unusable ones as safe values with a message that names them, and are kept
// as they are until the player sets the setting again; writes are brought
// into range and skipped when nothing changes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/LogCapture.h"

namespace {

// The preference store is shared by the whole process, so it is emptied on both sides of each
// test.
class PlayerSettingsTest : public ::testing::Test {
protected:
    PlayerSettingsTest() { PlayerPrefs::DeleteAll(); }
    ~PlayerSettingsTest() override {
        // The observer is removed before the store is emptied: the one set in the write test
        // refers to a local counter that no longer exists when this destructor runs.
        PlayerPrefs::SetObserver({});
        PlayerPrefs::DeleteAll();
    }
};

TEST_F(PlayerSettingsTest, EverySettingHasAKeyOfItsOwnAndReadsItsDefaultWhenAbsent) {
    struct Case {
        Setting setting;
        std::string_view key;
        float absent;
    };
    const Case cases[] = {
        {Setting::MusicVolume, "MUSIC_VOLUME", 0.6f},
        {Setting::SoundVolume, "SOUND_VOLUME", 0.8f},
        {Setting::StickSensitivity, "STICK_SENSITIVITY", 1.0f},
        {Setting::InvertPitch, "INVERT_PITCH", 0.0f},
        {Setting::GhostsOn, "GHOSTS_ON", 1.0f},
        {Setting::PauseOnFocusLoss, "PAUSE_ON_FOCUS_LOSS", 1.0f},
        {Setting::ConsentGiven, "CONSENT_GIVEN", 1.0f},
    };
    // Adding a setting makes this fail until the table has a row for it.
    ASSERT_EQ(std::size(cases), PlayerSettings::kCount);
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        EXPECT_EQ(PlayerSettings::Of(c.setting).key, c.key);
        EXPECT_EQ(PlayerSettings::Get(c.setting), c.absent);
        EXPECT_FALSE(PlayerSettings::Stored(c.setting).has_value());
        EXPECT_EQ(PlayerSettings::Problem(c.setting), "");
    }
    EXPECT_EQ(PlayerSettings::ReportProblems(), 0);
    EXPECT_TRUE(log.warnings.empty());
    EXPECT_TRUE(PlayerPrefs::Entries().empty()) << "reading writes nothing";
}

TEST_F(PlayerSettingsTest, UnusableEntriesReadAsSafeValuesAreNamedOnceAndKept) {
    struct Case {
        Setting setting;
        void (*store)();
        // What Get returns for a damaged entry. It equals the default for absent entries except
        // for ConsentGiven, which reads 1 when absent but 0 when damaged.
        float safe;
        const char* says;  // part of the message
    };
    const Case cases[] = {
        {Setting::MusicVolume, [] { PlayerPrefs::SetFloat(PrefKeys::MusicVolume, 1.5f); }, 0.6f, "holds 1.5"},
        {Setting::SoundVolume, [] { PlayerPrefs::SetFloat(PrefKeys::SoundVolume, -0.25f); }, 0.8f, "not 0 to 1"},
        {Setting::StickSensitivity,
         [] { PlayerPrefs::SetFloat(PrefKeys::StickSensitivity, std::numeric_limits<float>::quiet_NaN()); }, 1.0f,
         "not a number"},
        {Setting::StickSensitivity,
         [] { PlayerPrefs::SetFloat(PrefKeys::StickSensitivity, std::numeric_limits<float>::infinity()); }, 1.0f,
         "not 0.5 to 2"},
        {Setting::InvertPitch, [] { PlayerPrefs::SetInt(PrefKeys::InvertPitch, 7); }, 0.0f, "holds 7, not 0 or 1"},
        {Setting::GhostsOn, [] { PlayerPrefs::SetString(PrefKeys::GhostsOn, "yes"); }, 1.0f, "not an integer"},
        {Setting::PauseOnFocusLoss, [] { PlayerPrefs::SetFloat(PrefKeys::PauseOnFocusLoss, 1.0f); }, 1.0f,
         "not an integer"},
        // A damaged answer is no consent.
        {Setting::ConsentGiven, [] { PlayerPrefs::SetInt(PrefKeys::ConsentGiven, -1); }, 0.0f, "using 0"},
    };
    for (const Case& c : cases) {
        const std::string key(PlayerSettings::Of(c.setting).key);
        SCOPED_TRACE(key);
        // Each case starts from an empty store, because ReportProblems looks at all settings and
        // must find exactly one problem; StickSensitivity also appears twice.
        PlayerPrefs::DeleteAll();
        c.store();
        const auto before = PlayerPrefs::Entries();
        EXPECT_EQ(PlayerSettings::Get(c.setting), c.safe);
        // Stored answers only for usable values, so it is empty here although the key exists.
        EXPECT_FALSE(PlayerSettings::Stored(c.setting).has_value());
        const std::string problem = PlayerSettings::Problem(c.setting);
        EXPECT_NE(problem.find(key), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;

        // Capturing starts after Get and Problem have run, so the single warning counted here
        // comes from ReportProblems.
        LogCapture log;
        EXPECT_EQ(PlayerSettings::ReportProblems(), 1);
        ASSERT_EQ(log.warnings.size(), 1u);
        EXPECT_EQ(log.warnings[0], problem);
        EXPECT_EQ(PlayerPrefs::Entries().size(), before.size()) << "the entry is kept as it was";
        EXPECT_TRUE(PlayerPrefs::HasKey(key));

        // This writes the very value Get already returns. Set therefore has to compare with the
        // usable stored value, not with Get, or it would skip the write and leave the damaged
        // entry in place.
        PlayerSettings::Set(c.setting, c.safe);
        EXPECT_EQ(PlayerSettings::Problem(c.setting), "") << "setting it again mends it";
        EXPECT_EQ(PlayerSettings::Stored(c.setting), c.safe);
    }
}

TEST_F(PlayerSettingsTest, WritesAreBroughtIntoRangeInTheSettingsTypeAndOnlyWhenTheyChange) {
    int writes = 0;
    // The observer counts changes at the store itself, which exposes a redundant write even when
    // it leaves the value the same.
    PlayerPrefs::SetObserver([&](std::string_view, const PrefValue*) { ++writes; });
    struct Case {
        Setting setting;
        float written, kept;
    };
    // Ranged settings are clamped, so 3 becomes 1 and 0.1 becomes 0.5. Switches turn any nonzero
    // number listed here into 1, so -2 gives 1 where clamping would give 0. NaN cannot be clamped
    // and falls back to the default of 1.
    const Case cases[] = {
        {Setting::MusicVolume, 0.35f, 0.35f},     {Setting::MusicVolume, 3.0f, 1.0f},
        {Setting::SoundVolume, -1.0f, 0.0f},      {Setting::StickSensitivity, 0.1f, 0.5f},
        {Setting::StickSensitivity, 1.5f, 1.5f},  {Setting::InvertPitch, 0.7f, 1.0f},
        {Setting::GhostsOn, 0.0f, 0.0f},          {Setting::PauseOnFocusLoss, -2.0f, 1.0f},
        {Setting::StickSensitivity, std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Case& c : cases) {
        const auto& rule = PlayerSettings::Of(c.setting);
        SCOPED_TRACE(testing::Message() << rule.key << " " << c.written);
        writes = 0;
        PlayerSettings::Set(c.setting, c.written);
        EXPECT_EQ(PlayerSettings::Stored(c.setting), c.kept);
        // Switches must be stored as integers and the others as floats, since an entry of the
        // wrong type reads as damaged. The fallback of -1 lies outside the kept values, so a
        // missing entry cannot pass.
        if (rule.isSwitch) EXPECT_EQ(PlayerPrefs::GetInt(rule.key, -1), static_cast<int>(c.kept));
        else EXPECT_EQ(PlayerPrefs::GetFloat(rule.key, -1), c.kept);
        // The raw value is passed again, so the comparison has to follow the adjustment: 3 differs
        // from the stored 1, and NaN does not even equal itself.
        PlayerSettings::Set(c.setting, c.written);
        EXPECT_LE(writes, 1) << "the same value again is not written again";
    }
}
}  // namespace
