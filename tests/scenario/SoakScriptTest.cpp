// scripts/soak without the long run: the scripts it writes are ones the game
// reads, with every kind of attempt in them, and its growth test tells a heap
// that grows from one that only wanders or fills up a bounded record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/scenario/ScenarioScript.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// The script is found relative to the fixtures folder set at build time, two levels up and then
// into scripts.
const std::string kSoak = std::string(PROPWASH_FIXTURES_DIR) + "/../../scripts/soak";

// Runs the soak script through bash as a separate program, with a scratch folder for the files
// that pass between it and the test.
class SoakScript : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running with an empty path, which would
        // turn the file names below into relative ones.
        ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
        dir = scratch.path();
    }

    // The exit status of the soak script with these arguments; what it printed in `output`.
    int Soak(const std::string& args, std::string& output) {
        const ProgramRun run = ProgramRun::Command("bash " + kSoak + " " + args);
        // Appended, not assigned: a caller that wants the output of one run alone has to pass an
        // empty string.
        output += run.output;
        return run.exitCode;
    }

    ScratchDir scratch{"soak"};
    fs::path dir;
};

TEST_F(SoakScript, WritesScriptsTheGameReadsWithEveryKindOfAttempt) {
    std::string output;
    // The seed is fixed, and 150 is the number of attempts that the start marks counted below must
    // add up to across the six files.
    ASSERT_EQ(Soak("--scripts-only " + dir.string() + " --seed 11 150", output), 0) << output;
    std::string all;
    int attempts = 0;
    for (const char* name : {"first1", "long1", "again", "first2", "long2", "fresh"}) {
        SCOPED_TRACE(name);
        ScenarioScript script;
        std::string error;
        ASSERT_TRUE(ScenarioScript::Load((dir / (std::string(name) + ".txt")).string(), script, error)) << error;
        for (const ScenarioCommand& c : script.commands) {
            // The commands' text is gathered from all six files, since a kind of attempt need not
            // turn up in each one.
            all += c.text + "\n";
            // For a memory command `path` holds the label. "attempt 12 start complete" counts as
            // one attempt; a label without " start " does not, so other readings within an attempt
            // are not counted twice.
            if (c.verb == ScenarioCommand::Verb::Memory && c.path.rfind("attempt ", 0) == 0 &&
                c.path.find(" start ") != std::string::npos)
                ++attempts;
        }
    }
    EXPECT_EQ(attempts, 150) << "every attempt marks its start";
    // These are substring searches, so "click Buy" is also met by a longer command that begins
    // that way.
    for (const char* wanted :
         {"start complete", "start revive", "start decline", "start restart", "start home", "click ReviveOffer/Revive",
          "click ReviveOffer/NoThanks", "click GamePausedbg/Panel/Restart", "click GamePausedbg/Panel/Home",
          "click LevelCompbg/Panel/Next", "click Buy", "click BonusCard0", "advance-clock 25",
          "click LevelCompbg/Panel/DoubleReward/Claim", "click ConsentYes", "crash"})
        EXPECT_NE(all.find(wanted), std::string::npos) << wanted;
}

TEST_F(SoakScript, OnlyAHeapThatGrowsFailsTheGrowthTest) {
    struct Case {
        const char* what;
        std::function<double(int)> heap;  // bytes at the start of attempt i (from 1)
        bool grows;
    };
    // Over 230 attempts, 20 KB each adds up to about 4.6 MB and must fail, while 5 KB each comes
    // to about 1.15 MB and must pass. The wandering heap climbs by 7919 bytes an attempt and wraps
    // below 900000: attempt 113 adds 894847, attempt 114 only 2766. The bounded record stops
    // growing at 900 KB.
    const Case cases[] = {
        {"20 KB more each attempt", [](int i) { return 12e6 + 20e3 * i; }, true},
        {"flat, wandering by 900 KB", [](int i) { return 12e6 + (i * 7919 % 900000); }, false},
        {"a record that fills over 60 attempts, then stays", [](int i) { return 12e6 + 15e3 * std::min(i, 60); }, false},
        {"5 KB more each attempt", [](int i) { return 12e6 + 5e3 * i; }, false},
        {"a step of 3 MB half-way", [](int i) { return 12e6 + (i > 120 ? 3e6 : 0); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "long.out";
        {
            // The inner block closes the stream, so all lines are on disk before the soak script
            // reads the file.
            std::ofstream out(file);
            for (int i = 1; i <= 230; ++i)
                out << "script: memory attempt " << i << " start complete: heap " << static_cast<long>(c.heap(i))
                    << " bytes, resident 600000 KiB, peak 600000 KiB, frame " << i * 1000 << "\n";
        }
        std::string output;
        // Exit status 1 means growth and 0 means none, so any other status fails the case either
        // way.
        EXPECT_EQ(Soak("--judge " + file.string(), output), c.grows ? 1 : 0) << output;
        // Without this, a verdict of no growth could also come from a run that recognised none of
        // the lines.
        EXPECT_NE(output.find("230 attempts; heap in use"), std::string::npos) << output;
    }
}

}  // namespace
