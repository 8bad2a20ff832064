// `propwash prove` as CI runs it, on the shipped content with margins of a
// test's own choosing: which levels it names, its exit code, the JSON file,
// and what a damaged margins file leaves standing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/prove/ProveThresholds.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the real prove command in a process of its own and judges it from outside, by exit code,
// output text and JSON file. SetUp builds a scratch content folder that links to the shipped
// content but leaves the margins file out, so a test can write its own margins before it calls
// Prove. Exit code 0 means that the levels passed, 1 that a level failed and 2 that the request
// was refused. The scratch folder holds the JSON table as well, beside the content.
class ProverBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so nothing is written to an empty
        // path.
        ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
        dir = scratch.path();
        // The shipped content, all but its margins.
        content = dir / "content";
        fs::create_directories(content);
        // The margins file is skipped because WriteThresholds would otherwise write through the
        // link into the shipped one.
        for (const fs::directory_entry& e : fs::directory_iterator(PROPWASH_CONTENT_DIR))
            if (e.path().filename() != ProveThresholds::kFileName)
                fs::create_symlink(e.path(), content / e.path().filename());
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // prover starts.
    void WriteThresholds(const std::string& text) { std::ofstream(content / ProveThresholds::kFileName) << text; }
    ProgramRun Prove(const std::string& arguments) {
        return ProgramRun::Of("prove --content " + content.string() + " --jobs 2 " + arguments);
    }
    nlohmann::json ReadJson(const fs::path& path) {
        std::ifstream in(path);
        // With exceptions off, a missing or broken file gives a discarded value, which the caller
        // tests for.
        return nlohmann::json::parse(in, nullptr, false);
    }

    ScratchDir scratch{"prove"};
    fs::path dir, content;
};

// Level 1, the first ring level, is the shortest flight the content has.
TEST_F(ProverBinaryTest, ALevelThatMissesAMarginIsNamedAndFailsTheRun) {
    WriteThresholds(R"({"kinds": {"rings": {"maxSeconds": 5}}})");
    const ProgramRun run = Prove("--level 1 --plane 0 --json " + (dir / "table.json").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("1 level failed"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level 1 (rings), stick, aeroplane 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("level 1 (rings), tilt, aeroplane 0"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("(at most 5.0)"), std::string::npos) << run.output;

    const nlohmann::json table = ReadJson(dir / "table.json");
    ASSERT_FALSE(table.is_discarded()) << run.output;
    EXPECT_EQ(table["failedLevels"], nlohmann::json::array({1}));
    ASSERT_EQ(table["rows"].size(), 2u);
    // Each flight is given up a few seconds past its limit, rings still to fly.
    for (const nlohmann::json& row : table["rows"]) {
        EXPECT_FALSE(row["finished"]) << row.dump();
        EXPECT_FALSE(row["passed"]) << row.dump();
        EXPECT_NE(row["outcome"].get<std::string>().find("still flying"), std::string::npos) << row.dump();
        EXPECT_EQ(row["objectives"][0]["name"], "rings");
        EXPECT_LT(row["objectives"][0]["taken"], row["objectives"][0]["total"]);
        // The flight is stopped after the 5 s limit rather than flown to its end; 20 leaves room
        // for the few extra seconds.
        EXPECT_GT(row["seconds"].get<double>(), 5.0);
        EXPECT_LT(row["seconds"].get<double>(), 20.0);
    }
}

TEST_F(ProverBinaryTest, ADamagedMarginsFileIsReportedAndTheDefaultsJudge) {
    WriteThresholds(R"({"kinds": {"rings": {"maxSeconds": 5)");
    const ProgramRun run = Prove("--level 1 --plane 0 --scheme stick --json -");
    EXPECT_NE(run.output.find("are damaged"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("the built-in defaults stand"), std::string::npos) << run.output;
    // Had the 5 s been taken from the broken text, the level would fail as in the test above, so
    // exit code 0 shows that it was dropped.
    EXPECT_EQ(run.exitCode, 0) << "level 1 keeps the default margins: " << run.output;
    EXPECT_NE(run.output.find("\"failedLevels\": []"), std::string::npos) << "--json - writes the JSON: " << run.output;
}

TEST_F(ProverBinaryTest, ALevelOrAeroplaneTheContentLacksIsRefused) {
    const ProgramRun level = Prove("--level 999");
    EXPECT_EQ(level.exitCode, 2) << level.output;
    EXPECT_NE(level.output.find("no level 999"), std::string::npos) << level.output;
    const ProgramRun plane = Prove("--level 1 --plane 99");
    EXPECT_EQ(plane.exitCode, 2) << plane.output;
    EXPECT_NE(plane.output.find("no aeroplane 99"), std::string::npos) << plane.output;
}

}  // namespace
