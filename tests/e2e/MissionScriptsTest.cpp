// Scripted sessions in the real executable on the shipped scenes: the start
// of a flight; pause, resume, restart and home; and a crash into a hillside
// with its wreck, the revive offer, the decline and the failure dialog.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

TEST(MissionScripts, EveryScriptPasses) {
    for (const char* name : {"start_flight", "pause_resume_leave", "crash_revive_fail"}) {
        SCOPED_TRACE(name);
        ScratchDir data(std::string("e2e-") + name);
        ASSERT_FALSE(data.path().empty()) << "no scratch folder";
        const ProgramRun run = ProgramRun::Of("--headless --seed 11 --data-dir " + data.path().string() +
                                              " --script " + PROPWASH_FIXTURES_DIR + "/e2e/" + name + ".txt");
        EXPECT_EQ(run.exitCode, 0) << run.output;
    }
}
