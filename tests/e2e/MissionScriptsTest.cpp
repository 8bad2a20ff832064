// Scripted sessions in the real executable on the shipped scenes: the start
// of a flight; pause, resume, restart and home; and a crash into a hillside
// with its wreck, the revive offer, the decline and the failure dialog.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
int RunScript(const std::string& name, std::string& output) {
    fs::path data = fs::temp_directory_path() / ("propwash-e2e-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(data);
    std::string command = std::string(PROPWASH_BINARY) + " --headless --seed 11 --data-dir " + data.string() +
                          " --script " + PROPWASH_FIXTURES_DIR + "/e2e/" + name + ".txt 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    fs::remove_all(data);
    return status;
}
}  // namespace

TEST(MissionScripts, EveryScriptPasses) {
    for (const char* name : {"start_flight", "pause_resume_leave", "crash_revive_fail"}) {
        SCOPED_TRACE(name);
        std::string output;
        EXPECT_EQ(RunScript(name, output), 0) << output;
    }
}
