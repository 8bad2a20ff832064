// The ads, analytics and daily bonus through the real executable, headless,
// each run a start of the app on a data folder that later runs share:
// consent accepted, then a level flown and reported; consent refused and the
// refusal used at the next start; the revive video after a crash, with a
// video and without; the daily bonus over days set with --now.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class ServicesEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
        dir = scratch.path();
    }

    static std::string Fixture(const std::string& name) {
        return std::string(PROPWASH_FIXTURES_DIR) + "/services/" + name + ".txt";
    }
    // One start of the app on the shared data folder; the exit status, with everything it wrote in `output`.
    int Run(const std::string& script, const std::string& options, std::string& output) {
        ProgramRun run = ProgramRun::Of("--headless --seed 11 --data-dir " + (dir / "data").string() + " " + options +
                                        " --script " + script);
        output = std::move(run.output);
        return run.exitCode;
    }
    std::vector<nlohmann::json> Analytics() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dir / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // What the store keeps, read back as the next start would.
    template <class F>
    void Saved(F&& read) {
        ASSERT_TRUE(PlayerPrefs::Open(dir / "data"));
        read();
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }

    ScratchDir scratch{"services"};
    fs::path dir;
};

TEST_F(ServicesEndToEnd, AcceptedConsentReleasesTheBannerAndAPlayedLevelIsReportedWithItsNumber) {
    std::string out;
    ASSERT_EQ(Run(Fixture("consent_accept"), "--now 2024-05-02T10:00:00Z", out), 0) << out;
    const auto lines = Analytics();
    // The first level is the tutorial, whose flight begins with the choice of a control scheme.
    ASSERT_EQ(lines.size(), 3u) << out;
    EXPECT_EQ(lines[0]["name"], "UserStarted_1");
    EXPECT_EQ(lines[1]["name"], "UserSelectedController_Joystick");
    EXPECT_EQ(lines[2]["name"], "UserCompleted_1");
    for (const auto& line : lines) {
        EXPECT_EQ(line["time"], "2024-05-02T10:00:00.000Z") << "the wall clock of --now";
        EXPECT_TRUE(line.contains("id")) << "with consent: " << line.dump();
    }
    EXPECT_NE(out.find("Analytics: UserCompleted_1"), std::string::npos);
}

TEST_F(ServicesEndToEnd, ARefusalIsRememberedAtTheNextStart) {
    std::string out;
    ASSERT_EQ(Run(Fixture("consent_refuse"), "", out), 0) << out;
    ASSERT_EQ(Run(Fixture("consent_restart"), "", out), 0) << out;
    const auto lines = Analytics();
    ASSERT_EQ(lines.size(), 1u) << out;
    EXPECT_EQ(lines[0]["name"], "UserStarted_1");
    EXPECT_FALSE(lines[0].contains("id")) << "without consent no identifier: " << lines[0].dump();
    Saved([] {
        EXPECT_EQ(PlayerPrefs::GetInt("ConsentAccepted", -1), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("CONSENT_GIVEN", -1), 0);
    });
}

// The "print" lines of a run: the values, in order, as numbers.
std::vector<std::vector<double>> Printed(const std::string& out) {
    std::vector<std::vector<double>> values;
    const std::regex line(R"(script: \S+ of '[^']+' is ([-0-9.e,]+))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator(); ++it) {
        std::vector<double> v;
        std::stringstream parts((*it)[1].str());
        for (std::string part; std::getline(parts, part, ',');) v.push_back(std::stod(part));
        values.push_back(v);
    }
    return values;
}

TEST_F(ServicesEndToEnd, AWatchedReviveVideoPutsTheAeroplaneFiftyUpHeadingBack) {
    std::string out;
    ASSERT_EQ(Run(Fixture("revive_fill"), "--scene 1 --ads fill", out), 0) << out;
    const auto printed = Printed(out);
    ASSERT_EQ(printed.size(), 4u) << out;
    const auto &before = printed[0], &beforeAngles = printed[1], &after = printed[2], &afterAngles = printed[3];
    EXPECT_NEAR(after[0], before[0], 1e-3);
    EXPECT_NEAR(after[1], before[1] + 50, 1e-3);
    EXPECT_NEAR(after[2], before[2], 1e-3);
    EXPECT_NEAR(afterAngles[0], 0, 1e-3) << "level";
    EXPECT_NEAR(afterAngles[2], 0, 1e-3);
    EXPECT_NEAR(std::fmod(afterAngles[1] - beforeAngles[1] + 720, 360), 180, 1e-2) << "heading back";
}

TEST_F(ServicesEndToEnd, WithoutAVideoThePlayerIsToldAndTheReviveOfferStays) {
    std::string out;
    EXPECT_EQ(Run(Fixture("revive_none"), "--scene 1 --ads none", out), 0) << out;
}

TEST_F(ServicesEndToEnd, ThreeDaysInARowThenAGapOfTwoDaysOffersTheFirstRewardAgain) {
    const std::string day = [] {
        std::ifstream in(Fixture("bonus_day"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }();
    struct Launch {
        const char* now;
        int card;   // offered and collected; -1: nothing offered
        int coins;  // saved when it is collected
    };
    const Launch launches[] = {
        {"2024-05-02T10:00", 0, 100},   // the first start
        {"2024-05-03T09:00", -1, 100},  // 23 h later
        {"2024-05-03T10:30", 1, 300},   // the next day
        {"2024-05-04T11:00", 2, 600},
        {"2024-05-06T12:00", 0, 700},   // two days missed: the row starts again
    };
    bool first = true;
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.now);
        std::string script = Fixture("bonus_none");
        if (l.card >= 0) {
            std::string text = day;
            text = std::regex_replace(text, std::regex("CARD"), std::to_string(l.card));
            text = std::regex_replace(text, std::regex("COINS"), std::to_string(l.coins));
            if (first) text = "until inactive LoadingScreen timeout 6\nclick ConsentYes\n" + text;
            script = (dir / "day.txt").string();
            std::ofstream(script) << text;
        }
        first = false;
        std::string out;
        ASSERT_EQ(Run(script, std::string("--now ") + l.now, out), 0) << out;
        Saved([&] { EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), l.coins); });
    }
    Saved([] { EXPECT_EQ(PlayerPrefs::GetInt("DAILY_BONUS_NUMBER_", -1), 1); });
}

}  // namespace
