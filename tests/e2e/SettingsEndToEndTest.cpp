// The settings panel through the real executable, headless: a first start
// changes every setting from the main menu, the next start finds them used
// and shown and changes them again over the pause dialog of a flight; each
// time the store holds what the scripts set. Then the autopilot, which flies
// through the player's own controls, finishes a ring level and the tutorial
// with pitch inverted and the response bent both ways.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class SettingsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
        dir = scratch.path();
    }

    // One start of the app on the shared data folder; the exit status, with everything it wrote in `output`.
    int Run(const std::string& fixture, std::string& output) {
        const std::string script = std::string(PROPWASH_FIXTURES_DIR) + "/settings/" + fixture + ".txt";
        ProgramRun run = ProgramRun::Of("--headless --seed 11 --now 2024-05-02T10:00:00Z --data-dir " +
                                        (dir / "data").string() + " --script " + script);
        output = std::move(run.output);
        return run.exitCode;
    }
    // What the store keeps, read back as the next start would.
    template <class F>
    void Saved(F&& read) {
        ASSERT_TRUE(PlayerPrefs::Open(dir / "data"));
        read();
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }

    ScratchDir scratch{"settings"};
    fs::path dir;
};

TEST_F(SettingsEndToEnd, ChangedFromTheMenuThenFromThePauseDialogAndKeptBetweenStarts) {
    std::string out;
    ASSERT_EQ(Run("menu", out), 0) << out;
    Saved([] {
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::MusicVolume, -1), 0.35f);
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::SoundVolume, -1), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::StickSensitivity, -1), 1.7f);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::InvertPitch, -1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::GhostsOn, -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PauseOnFocusLoss, -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentGiven, -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ControllerType, -1), 2);
    });

    ASSERT_EQ(Run("pause", out), 0) << out;
    EXPECT_EQ(out.find("[warning]"), std::string::npos) << out;
    Saved([] {
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::MusicVolume, -1), 0.8f);
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::SoundVolume, -1), 0.0f) << "untouched in the second run";
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::StickSensitivity, -1), 0.5f);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::InvertPitch, -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::GhostsOn, -1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::PauseOnFocusLoss, -1), 0);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ConsentGiven, -1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::ControllerType, -1), 1);
    });
}

TEST_F(SettingsEndToEnd, DamagedSettingsAreNamedAtStartThenAnInvertedSensitiveStickFinishesARingLevel) {
    Saved([] {
        PlayerPrefs::SetFloat(PrefKeys::StickSensitivity, 9.0f);
        PlayerPrefs::SetString(PrefKeys::InvertPitch, "on");
    });
    std::string out;
    ASSERT_EQ(Run("inverted_ring_level", out), 0) << out;
    EXPECT_NE(out.find("the stored setting STICK_SENSITIVITY holds 9, not 0.5 to 2; using 1 until it is set again"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("the stored setting INVERT_PITCH holds a value that is not an integer"), std::string::npos)
        << out;
    Saved([] {
        // The script sets both before it flies: set again, they are mended.
        EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::StickSensitivity, -1), 2.0f);
        EXPECT_EQ(PlayerPrefs::GetInt(PrefKeys::InvertPitch, -1), 1);
    });
}

TEST_F(SettingsEndToEnd, TheAutopilotFinishesTheTutorialByTiltWithPitchInverted) {
    std::string out;
    EXPECT_EQ(Run("inverted_tutorial_tilt", out), 0) << out;
}
}  // namespace
