// A new player's first flight, the back key during the tutorial's and the
// guided landing's freezes, and a supply drop and a rescue, each a scripted
// session of the real executable on a fresh store.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
int RunScript(const std::string& name, std::string& output) {
    fs::path data = fs::temp_directory_path() / ("propwash-e2e-" + name);
    fs::remove_all(data);
    std::string command = std::string(PROPWASH_BINARY) + " --headless --seed 5 --data-dir " + data.string() +
                          " --script " + PROPWASH_FIXTURES_DIR + "/e2e/" + name + ".txt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    return pclose(pipe);
}

class FirstFlight : public ::testing::TestWithParam<const char*> {};
}  // namespace

TEST_P(FirstFlight, ScriptPasses) {
    std::string output;
    EXPECT_EQ(RunScript(GetParam(), output), 0) << output;
}

INSTANTIATE_TEST_SUITE_P(E2E, FirstFlight,
                         ::testing::Values("first_flight_stick", "first_flight_tilt", "back_key_home", "drop_level", "rescue_level"),
                         [](const auto& info) { return std::string(info.param); });
