// The prover's rows as JSON, as flight processes hand them over and as
// --json writes the table, and the levels a table names as failed.

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "app/prove/LevelProver.h"
#include "app/prove/ProveRow.h"
#include "app/prove/ProveTable.h"

namespace {

// Checks how finished prover rows travel: to JSON and back, into the JSON table, into the printed
// table, and out of a flight process's mixed output. Row builds the input by hand, with its
// failure texts written in rather than judged, so these tests do not depend on thresholds. A
// passing row has 20 of 20 balloons and 17 s left, a failing one 14 of 20 and none; neither sets a
// touchdown speed, which stays an empty optional.
ProveRow Row(int32_t level, const std::string& scheme, bool pass) {
    ProveRow row;
    row.level = level;
    row.kind = "balloons";
    row.scheme = scheme;
    row.plane = 1;
    row.planeName = "Plane1";
    row.finished = true;
    row.outcome = "finished";
    row.seconds = 90.5;
    row.objectives = {{"balloons", pass ? 20 : 14, 20, true}, {"stars", 1, 2, false}};
    row.minClearance = 42.5;
    row.maxBank = 48;
    row.countdownLeft = pass ? 17.0 : 0.0;
    if (!pass) row.failures = {"took 14 of 20 balloons", "0.0 s left on the countdown (at least 2.0)"};
    return row;
}

TEST(ProveTable, ARowComesBackFromItsJsonUnchanged) {
    const ProveRow row = Row(5, "tilt", false);
    ProveRow back;
    std::string error;
    ASSERT_TRUE(ProveRow::FromJson(row.ToJson(), back, error)) << error;
    // Comparing the two JSON forms covers the fields that ToJson writes in one step; the empty
    // optional is checked apart below.
    EXPECT_EQ(back.ToJson(), row.ToJson());
    EXPECT_FALSE(back.touchdownSpeed.has_value()) << "a margin the level has not is null, not 0";
    EXPECT_EQ(row.ToJson()["touchdownSpeed"], nullptr);
}

TEST(ProveTable, TheJsonTableNamesTheFailedLevelsOnce) {
    // Level 5 fails with both schemes, which gives two rows but one entry in failedLevels.
    const std::vector<ProveRow> rows = {Row(2, "stick", true), Row(5, "stick", false), Row(5, "tilt", false),
                                        Row(7, "tilt", true)};
    const nlohmann::json j = ProveTable::ToJson(rows, 12.5, 2, {"no thresholds"});
    EXPECT_EQ(j["rows"].size(), 4u);
    EXPECT_EQ(j["failedLevels"], nlohmann::json::array({5}));
    EXPECT_FALSE(j["passed"]);
    EXPECT_EQ(j["wallSeconds"], 12.5);
    EXPECT_EQ(j["jobs"], 2);
    EXPECT_EQ(j["crashSpeed"], 10.0);
    EXPECT_EQ(j["thresholdMessages"][0], "no thresholds");
    const nlohmann::json& second = j["rows"][1];
    for (const char* key : {"level", "kind", "scheme", "plane", "planeName", "finished", "outcome", "seconds",
                            "objectives", "minClearance", "maxBank", "touchdownSpeed", "countdownLeft", "failures",
                            "passed"})
        EXPECT_TRUE(second.contains(key)) << key;
    // The order of the keys does not matter here, since JSON objects compare by content.
    EXPECT_EQ(second["objectives"][0], (nlohmann::json{{"name", "balloons"}, {"taken", 14}, {"total", 20},
                                                        {"required", true}}));
    EXPECT_TRUE(ProveTable::ToJson({Row(2, "stick", true)}, 1, 1, {})["passed"]);
}

TEST(ProveTable, ThePrintedTableHasALinePerRowWithItsVerdict) {
    std::ostringstream out;
    ProveTable::Print({Row(2, "stick", true), Row(5, "tilt", false)}, out);
    const std::string text = out.str();
    // The two rows and one line beyond them make three line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_NE(text.find("crash 10"), std::string::npos) << text;
    EXPECT_NE(text.find("balloons 20/20, stars 1/2"), std::string::npos) << text;
    EXPECT_NE(text.find("FAIL: took 14 of 20 balloons; 0.0 s left on the countdown"), std::string::npos) << text;
}

TEST(ProveTable, AFlightProcessRowIsFoundAmongItsMessages) {
    const ProveRow row = Row(5, "tilt", true);
    // The row sits between log lines, so the prefix is what marks it out.
    const std::string output = "[info] Analytics: UserStarted_6\n" + std::string(LevelProver::kRowPrefix) +
                               row.ToJson().dump() + "\n[warning] something after\n";
    ProveRow found;
    std::string error;
    ASSERT_TRUE(LevelProver::RowFromOutput(output, found, error)) << error;
    EXPECT_EQ(found.ToJson(), row.ToJson());

    // Three ways to fail, each with its own message: no line with the prefix, a prefixed line with
    // an unclosed brace, and valid JSON that lacks a row's other fields.
    struct Case {
        std::string output;
        const char* error;
    } cases[] = {
        {"[error] Hit\n", "it wrote no row"},
        {std::string(LevelProver::kRowPrefix) + "{\"level\": 5\n", "not JSON"},
        {std::string(LevelProver::kRowPrefix) + "{\"level\": 5}\n", "not a prover row"},
    };
    for (const Case& c : cases) {
        // Cleared so that the text of one case cannot satisfy the next.
        error.clear();
        EXPECT_FALSE(LevelProver::RowFromOutput(c.output, found, error)) << c.output;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
