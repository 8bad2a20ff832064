// Analytics: the facade's names and debug line, and the local file of JSON
// lines: time and name, the identifier only with consent, appending, and
// rotation at the size limit.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/WallClock.h"
#include "game/services/AnalyticsFileSink.h"
#include "game/services/CustomAnalytics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own scratch folder, empty preferences and a stopped clock, so the times and
// sizes in the file can be compared exactly.
class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so no test writes to an empty path.
        // TearDown still runs.
        ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
        dir = scratch.path();
        PlayerPrefs::DeleteAll();
        WallClock::Fix(*WallClock::ParseIso8601("2024-05-02T10:00:00Z"));
    }
    void TearDown() override {
        // The facade, the clock and the preferences are static and would otherwise carry over into
        // the next test.
        CustomAnalytics::Reset();
        WallClock::Release();
        PlayerPrefs::DeleteAll();
    }

    // Parsing throws on a malformed or blank line, which fails the test. A file that cannot be
    // opened gives an empty list, so callers check the size before indexing.
    static std::vector<nlohmann::json> Lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    ScratchDir scratch{"analytics"};
    fs::path dir;
};

TEST_F(Analytics, EachEventIsOneLineWithTheTimeAndTheNameAndTheDebugLine) {
    auto sink = std::make_shared<AnalyticsFileSink>(dir);
    CustomAnalytics::Install(sink);
    LogCapture log;
    CustomAnalytics::logDesignEvent("UserStarted_1");
    // Moves the stopped clock from 10:00 to 11:30, which shows that the time is read at each event
    // and not once when the sink is made.
    WallClock::AdvanceHours(1.5);
    CustomAnalytics::logDesignEvent("User Selected Controller");

    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    // The whole object is compared, so an additional key such as an identifier would fail here
    // too.
    EXPECT_EQ(lines[0], (nlohmann::json{{"time", "2024-05-02T10:00:00.000Z"}, {"name", "UserStarted_1"}}));
    EXPECT_EQ(lines[1], (nlohmann::json{{"time", "2024-05-02T11:30:00.000Z"}, {"name", "User_Selected_Controller"}}));
    EXPECT_TRUE(log.InfoContains("Analytics: UserStarted_1"));
    EXPECT_TRUE(log.InfoContains("Analytics: User_Selected_Controller"));
}

TEST_F(Analytics, WithConsentEveryLineCarriesTheSameInstallationIdentifierAndWithoutItNone) {
    auto sink = std::make_shared<AnalyticsFileSink>(dir);
    CustomAnalytics::Install(sink);
    CustomAnalytics::logDesignEvent("Before");  // nothing said yet: no identifier
    CustomAnalytics::SetConsent(true);
    CustomAnalytics::logDesignEvent("A");
    CustomAnalytics::logDesignEvent("B");
    CustomAnalytics::SetConsent(false);
    CustomAnalytics::logDesignEvent("C");

    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[0].contains("id"));
    // This has to be fatal: reading an absent key from a const json object is undefined behaviour.
    ASSERT_TRUE(lines[1].contains("id"));
    const std::string id = lines[1]["id"];
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(lines[2]["id"], id);
    EXPECT_FALSE(lines[3].contains("id"));
    EXPECT_EQ(PlayerPrefs::GetString(PrefKeys::AnalyticsInstallId, ""), id) << "kept for later runs";
}

TEST_F(Analytics, ALaterRunAppendsAfterTheLinesAlreadyThere) {
    {
        // The inner scope closes the stream, so the earlier line is on disk before the sink
        // appends.
        std::ofstream earlier(dir / "analytics.jsonl");
        earlier << R"({"time":"2024-05-01T09:00:00.000Z","name":"Earlier"})" << "\n";
    }
    AnalyticsFileSink sink(dir);
    sink.LogEvent("Later");
    const auto lines = Lines(dir / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "Earlier");
    EXPECT_EQ(lines[1]["name"], "Later");
}

TEST_F(Analytics, AFullFileIsRotatedAwayWholeAndTheNewLineStartsAFreshOne) {
    // Used for its length. The stopped clock and the absent consent keep each written line the
    // same size, so the limit and the file sizes are whole multiples of it.
    const std::string line = R"({"time":"2024-05-02T10:00:00.000Z","name":"E"})" "\n";
    AnalyticsFileSink sink(dir, 3 * line.size());
    for (int i = 0; i < 3; ++i) sink.LogEvent("E");
    EXPECT_EQ(fs::file_size(dir / "analytics.jsonl"), 3 * line.size()) << "up to the limit it appends";
    EXPECT_FALSE(fs::exists(sink.RotatedPath(1)));

    // Three lines fill the file exactly to the limit without moving it. The fourth would exceed
    // it, so the file is rotated first and the new one holds a single line.
    sink.LogEvent("E");
    EXPECT_EQ(fs::file_size(sink.RotatedPath(1)), 3 * line.size()) << "moved whole, not rewritten";
    EXPECT_EQ(fs::file_size(dir / "analytics.jsonl"), line.size());

    // The rotated files move up; beyond the kept number the oldest goes.
    for (int i = 0; i < 3 * (AnalyticsFileSink::kKeptFiles + 1); ++i) sink.LogEvent("E");
    // With K kept files, the loop brings the total to 3K + 7 events. A rotation happens at events
    // 4, 7, 10 and so on, making K + 2 in all, two more than are kept.
    for (int n = 1; n <= AnalyticsFileSink::kKeptFiles; ++n) EXPECT_TRUE(fs::exists(sink.RotatedPath(n))) << n;
    EXPECT_FALSE(fs::exists(sink.RotatedPath(AnalyticsFileSink::kKeptFiles + 1)));
}

TEST_F(Analytics, AFolderThatCannotBeWrittenIsReportedOnceAndEventsStillReachTheLog) {
    {
        std::ofstream blocker(dir / "file");  // a file where the data folder should be
    }
    // The path names a regular file, so nothing can be created beneath it. The capture starts
    // after Install, so the single error counted comes from logging the events, and the second
    // event adds none.
    CustomAnalytics::Install(std::make_shared<AnalyticsFileSink>(dir / "file"));
    LogCapture log;
    CustomAnalytics::logDesignEvent("One");
    CustomAnalytics::logDesignEvent("Two");
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_TRUE(log.InfoContains("Analytics: Two"));
}

}  // namespace
