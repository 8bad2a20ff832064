// The best flight of each level: only a faster finish replaces it, a stored
// time that is no time counts as none, and a kept tape that does not read is
// reported and moved aside, never lost.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/tape/BestFlights.h"
#include "app/tape/TapeFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {
// A sound tape of `level` that finishes `flown` steps after take-off (or never, at 0).
FlightTape Flight(int32_t level, uint32_t flown, uint32_t seed = 1) {
    FlightTape t;
    t.level = level;
    t.seed = seed;
    t.releaseStep = 100;
    // The flight's first step is releaseStep itself, so 1500 flown steps end at step 1599, and 60
    // more steps follow the finish, giving 1660. At 50 steps a second that calls for 33 checksums,
    // one per whole second.
    t.stepCount = t.releaseStep + flown + 60;
    if (flown > 0) t.finishStep = t.releaseStep + flown - 1;
    t.checksums.assign(t.stepCount / t.stepsPerSecond(), seed);
    t.poses.assign(FlightTape::PoseCount(t.stepCount), FlightTape::QuantisePose({1, 2, 3}, Quaternion(1, 0, 0, 0)));
    return t;
}

std::string Bytes(const fs::path& p) {
    // A file that cannot be opened gives an empty string, not an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class BestFlightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        dir = fs::temp_directory_path() / ("propwash-best-" + std::to_string(::getpid()));
        // Process ids get reused, so a folder left by an interrupted run is cleared before the
        // test starts.
        fs::remove_all(dir);
    }
    void TearDown() override {
        PlayerPrefs::DeleteAll();
        fs::remove_all(dir);
    }
    // The seed of the kept tape of `level`, or 0 when none reads.
    uint32_t KeptSeed(BestFlights& best, int32_t level) {
        auto tape = best.Load(level);
        // Zero can mean "none" because the flights offered in these tests carry seeds other than
        // 0.
        return tape ? tape->seed : 0;
    }
    fs::path dir;
};

TEST_F(BestFlightsTest, OnlyAFasterFinishReplacesTheBest) {
    // Neither folder exists yet, so BestFlights has to create both.
    BestFlights best(dir / "best-flights");
    EXPECT_LT(BestFlights::BestTime(3), 0) << "no best before the first finish";
    best.Offer(Flight(3, 1500, 11));  // 30 s
    EXPECT_EQ(KeptSeed(best, 3), 11u);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(PrefKeys::BestTime(3)), 30.0f);

    best.Offer(Flight(3, 2000, 12));  // slower
    // The times are equal here, so only the seed can show which tape was kept.
    best.Offer(Flight(3, 1500, 13));  // as fast: the first stays
    best.Offer(Flight(3, 0, 14));     // never finished
    EXPECT_EQ(KeptSeed(best, 3), 11u);
    EXPECT_DOUBLE_EQ(BestFlights::BestTime(3), 30.0);

    best.Offer(Flight(3, 1000, 15));  // 20 s
    EXPECT_EQ(KeptSeed(best, 3), 15u);
    EXPECT_DOUBLE_EQ(BestFlights::BestTime(3), 20.0);
    EXPECT_EQ(KeptSeed(best, 4), 0u) << "each level has its own";
    EXPECT_EQ(best.PathOf(3), dir / "best-flights" / "level-3.tape");
}

TEST_F(BestFlightsTest, AStoredTimeThatIsNoTimeCountsAsNone) {
    // Compared naively, nan would block every later finish, and zero or a negative time could
    // never be beaten.
    for (float stored :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -5.0f, 0.0f}) {
        SCOPED_TRACE(stored);
        // Without this, a tape kept in the previous round could pass for the one offered now.
        fs::remove_all(dir);
        PlayerPrefs::SetFloat(PrefKeys::BestTime(2), stored);
        BestFlights best(dir);
        EXPECT_LT(BestFlights::BestTime(2), 0);
        best.Offer(Flight(2, 3000, 21));
        EXPECT_EQ(KeptSeed(best, 2), 21u);
        EXPECT_DOUBLE_EQ(BestFlights::BestTime(2), 60.0);
    }
}

TEST_F(BestFlightsTest, AKeptTapeThatDoesNotReadIsReportedOnceAndMovedAside) {
    BestFlights best(dir);
    best.Offer(Flight(1, 1500, 31));
    std::string bytes = Bytes(best.PathOf(1));
    bytes.resize(bytes.size() - 10);
    {
        // The inner scope closes the stream, so the shortened file is on disk before Load reads
        // it.
        std::ofstream cut(best.PathOf(1), std::ios::binary | std::ios::trunc);
        cut.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    LogCapture log;
    EXPECT_EQ(best.Load(1), nullptr);
    // The first Load has moved the file away, so the second finds nothing to warn about.
    EXPECT_EQ(best.Load(1), nullptr);
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_TRUE(log.WarningContains("is refused")) << log.warnings[0];
    EXPECT_TRUE(log.WarningContains("no ghost for level 1")) << log.warnings[0];
    fs::path aside = best.PathOf(1);
    // Appending with += adds no separator, which gives level-1.tape.damaged beside the original.
    aside += ".damaged";
    EXPECT_EQ(Bytes(aside), bytes) << "nothing of the damaged file is lost";
    // The time comes from the preferences, not the tape, so losing the tape does not reset it.
    EXPECT_DOUBLE_EQ(BestFlights::BestTime(1), 30.0) << "the time stays the level's best";
}

TEST_F(BestFlightsTest, GhostsAreOnUnlessSwitchedOff) {
    EXPECT_TRUE(BestFlights::GhostsOn());
    PlayerPrefs::SetInt(PrefKeys::GhostsOn, 0);
    EXPECT_FALSE(BestFlights::GhostsOn());
    PlayerPrefs::SetInt(PrefKeys::GhostsOn, 1);
    EXPECT_TRUE(BestFlights::GhostsOn());
}
}  // namespace
