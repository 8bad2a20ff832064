// A new player's first flight, the back key during the tutorial's and the
// guided landing's freezes, and a supply drop and a rescue, each a scripted
// session of the real executable on a fresh store.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

namespace {
class FirstFlight : public ::testing::TestWithParam<const char*> {};
}  // namespace

TEST_P(FirstFlight, ScriptPasses) {
    const std::string name = GetParam();
    ScratchDir data("e2e-" + name);
    ASSERT_FALSE(data.path().empty()) << "no scratch folder";
    const ProgramRun run = ProgramRun::Of("--headless --seed 5 --data-dir " + data.path().string() + " --script " +
                                          PROPWASH_FIXTURES_DIR + "/e2e/" + name + ".txt");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(E2E, FirstFlight,
                         ::testing::Values("first_flight_stick", "first_flight_tilt", "back_key_home", "drop_level", "rescue_level"),
                         [](const auto& info) { return std::string(info.param); });
