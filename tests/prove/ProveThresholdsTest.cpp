// The margins of the prover: how the content's file is read (and what a
// damaged one leaves standing), and how a flight is judged against them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/prove/ProveRow.h"
#include "app/prove/ProveThresholds.h"

namespace {

// Checks how the prover's margins are read from JSON and applied to a flight. Parse and Load
// return usable thresholds even from bad input and add a message for what they reject; For looks
// up the margins of a level kind, falling back to the file's default and then to the built-in
// values. Judge compares a row with the margins of its kind and writes a text for a miss into the
// row's failures, which passed() then reflects. AnyContains searches the messages for a fragment,
// so the tests need not fix the full wording.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

TEST(ProveThresholds, AFileSetsKindsAndTheRestFallsBackToItsDefault) {
    std::vector<std::string> messages;
    const ProveThresholds t = ProveThresholds::Parse(
        R"({"default": {"maxBank": 65, "minClearance": 12},
            "kinds": {"landing": {"maxTouchdownSpeed": 7.5}, "balloons": {"minCountdownLeft": 3, "allObjectives": false}}})",
        "test", messages);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_DOUBLE_EQ(t.For("landing").maxTouchdownSpeed, 7.5);
    EXPECT_DOUBLE_EQ(t.For("landing").maxBank, 65) << "a kind's missing margin is the file's default";
    EXPECT_DOUBLE_EQ(t.For("landing").minClearance, 12);
    EXPECT_DOUBLE_EQ(t.For("balloons").minCountdownLeft, 3);
    EXPECT_FALSE(t.For("balloons").allObjectives);
    EXPECT_DOUBLE_EQ(t.For("rings").maxBank, 65) << "a kind the file leaves out takes its default";
    // The touchdown speed is set for landing alone, so rings gets past the file's default to the
    // built-in value.
    EXPECT_DOUBLE_EQ(t.For("rings").maxTouchdownSpeed, ProveThresholds::Margins{}.maxTouchdownSpeed);
}

TEST(ProveThresholds, BadInputIsReportedAndTheBuiltInDefaultsStand) {
    const ProveThresholds::Margins builtIn;
    // A bad value costs that margin and is reported with its path in the file; text that does not
    // parse costs the whole file. The first case is cut off after the 8 with three braces open.
    struct Case {
        const char* text;
        const char* said;  // part of the message
    } cases[] = {
        {R"({"kinds": {"landing": {"maxTouchdownSpeed": 8)", "damaged"},
        {"[1, 2]", "not a JSON object"},
        {R"({"kinds": {"landing": {"maxTouchdownSpeed": "eight"}}})", "kinds.landing.maxTouchdownSpeed is \"eight\""},
        {R"({"kinds": {"landing": {"maxTouchdownSpeed": -1}}})", "kinds.landing.maxTouchdownSpeed is -1"},
        {R"({"kinds": {"landing": {"maxBank": 400}}})", "kinds.landing.maxBank is 400"},
        {R"({"kinds": {"landing": {"allObjectives": 1}}})", "allObjectives is 1, not true or false"},
        {R"({"kinds": {"landing": {"maxTouchdown": 9}}})", "maxTouchdown is no margin the prover knows"},
        {R"({"kinds": {"landing": 9}})", "kinds.landing is not an object"},
        {R"({"kinds": []})", "kinds is not an object"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> messages;
        const ProveThresholds t = ProveThresholds::Parse(c.text, "thresholds.json", messages);
        EXPECT_TRUE(AnyContains(messages, c.said)) << c.text << " -> " << (messages.empty() ? "" : messages[0]);
        const ProveThresholds::Margins& m = t.For("landing");
        EXPECT_DOUBLE_EQ(m.maxTouchdownSpeed, builtIn.maxTouchdownSpeed) << c.text;
        EXPECT_DOUBLE_EQ(m.maxBank, builtIn.maxBank) << c.text;
        EXPECT_EQ(m.allObjectives, builtIn.allObjectives) << c.text;
    }
}

TEST(ProveThresholds, AMissingFileIsReportedWithItsPath) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "propwash-prove-no-thresholds";
    std::filesystem::create_directories(dir);
    std::vector<std::string> messages;
    const ProveThresholds t = ProveThresholds::Load(dir.string(), messages);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find((dir / ProveThresholds::kFileName).string()), std::string::npos) << messages[0];
    EXPECT_DOUBLE_EQ(t.For("balloons").minCountdownLeft, ProveThresholds::Margins{}.minCountdownLeft);
    std::filesystem::remove_all(dir);
}

// A row that passes the thresholds of the next test: 60 s, 40 m and 30 degrees lie inside 100, 10
// and 70. Touchdown speed, countdown and objectives are left unset, and such a row still passes.
ProveRow FinishedRow(const std::string& kind) {
    ProveRow row;
    row.level = 3;
    row.kind = kind;
    row.scheme = "tilt";
    row.finished = true;
    row.outcome = "finished";
    row.seconds = 60;
    row.minClearance = 40;
    row.maxBank = 30;
    return row;
}

TEST(ProveThresholds, EachMarginFailsJustPastItsLimit) {
    std::vector<std::string> messages;
    const ProveThresholds t = ProveThresholds::Parse(
        R"({"default": {"minClearance": 10, "maxBank": 70, "maxTouchdownSpeed": 8, "minCountdownLeft": 2, "maxSeconds": 100}})",
        "test", messages);
    struct Case {
        const char* name;
        void (*set)(ProveRow&);
        const char* failure;  // part of the one failure; null: the row passes
    } cases[] = {
        {"at the limits", [](ProveRow& r) {
             // The limits are inclusive: each value equals its margin and the row still passes.
             r.minClearance = 10; r.maxBank = 70; r.touchdownSpeed = 8; r.countdownLeft = 2; r.seconds = 100; },
         nullptr},
        {"low", [](ProveRow& r) { r.minClearance = 9.9; }, "came within 9.9 m of the ground (at least 10.0)"},
        {"steep bank", [](ProveRow& r) { r.maxBank = 70.5; }, "banked 70.5 degrees (at most 70.0)"},
        {"hard touchdown", [](ProveRow& r) { r.touchdownSpeed = 8.1; }, "touched down at 8.1 m/s (at most 8.0; the crash speed is 10)"},
        {"late balloons", [](ProveRow& r) { r.countdownLeft = 1.9; }, "1.9 s left on the countdown (at least 2.0)"},
        {"slow", [](ProveRow& r) { r.seconds = 100.5; }, "took 100.5 s (at most 100.0)"},
        {"missed balloons", [](ProveRow& r) { r.objectives = {{"balloons", 14, 20, true}}; }, "took 14 of 20 balloons"},
        {"stars are a bonus", [](ProveRow& r) { r.objectives = {{"stars", 0, 3, false}}; }, nullptr},
        {"crashed", [](ProveRow& r) { r.finished = false; r.outcome = "crashed 41.9 s after OK"; },
         "not finished: crashed 41.9 s after OK"},
    };
    for (const Case& c : cases) {
        // A fresh row for each case, with one thing spoiled, lets the test ask for exactly one
        // failure.
        ProveRow row = FinishedRow("rings");
        c.set(row);
        t.Judge(row);
        if (!c.failure) {
            EXPECT_TRUE(row.passed()) << c.name << ": " << row.failures.front();
            continue;
        }
        ASSERT_EQ(row.failures.size(), 1u) << c.name;
        // The text is compared in full, so the one decimal of the values and the order of the
        // words count.
        EXPECT_EQ(row.failures[0], c.failure) << c.name;
    }
}

TEST(ProveThresholds, AKindThatAsksForNoObjectivesIgnoresTheMissedOnes) {
    std::vector<std::string> messages;
    const ProveThresholds t = ProveThresholds::Parse(R"({"kinds": {"rings": {"allObjectives": false}}})", "test", messages);
    ProveRow rings = FinishedRow("rings"), race = FinishedRow("race");
    // Both rows miss the same 3 of 10 required rings; the rings kind switches the demand off,
    // while race, absent from the file, keeps the built-in demand for all objectives.
    rings.objectives = race.objectives = {{"rings", 7, 10, true}};
    t.Judge(rings);
    t.Judge(race);
    EXPECT_TRUE(rings.passed());
    EXPECT_FALSE(race.passed());
}

}  // namespace
