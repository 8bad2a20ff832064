/*
 * Checks how AppOptions::Parse accepts and refuses command lines. Each test hands its arguments to
 * the Parse helper, which adds the program name, captures what goes to std::cerr and returns the
 * exit code, the options and that text together. An empty exit code means the run may go on, and 2
 * means the command line was refused.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/scenario/ScenarioScript.h"

namespace {

// The outcome of one parse; options matter only when exit is empty.
struct Parsed {
    std::optional<int> exit;
    AppOptions options;
    std::string err;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "propwash");
    // The pointers are taken after the program name is inserted, because the insertion moves the
    // strings. args must stay unchanged until the parse is done.
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream err;
    std::streambuf* was = std::cerr.rdbuf(err.rdbuf());
    Parsed p;
    p.exit = AppOptions::Parse(static_cast<int>(argv.size()), argv.data(), p.options);
    // The old buffer goes back before err, a local stream, is destroyed; otherwise std::cerr would
    // keep a dangling buffer.
    std::cerr.rdbuf(was);
    p.err = err.str();
    return p;
}

TEST(AppOptions, RunLengthsStopAtASimulatedDay) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The first case for each option spells out the whole message with its range; the others look
    // only for the quoted value. 5184001 is one frame past the limit, which is 86400 seconds at 60
    // frames each.
    const Case refused[] = {
        {{"--frames", "99999999999"}, "--frames: a count from 0 to 5184000 (a simulated day), got '99999999999'"},
        {{"--frames", "5184001"}, "got '5184001'"},
        {{"--frames", "-1"}, "got '-1'"},
        {{"--seconds", "1e17"}, "--seconds: a number from 0 to 86400 (a simulated day), got '1e17'"},
        {{"--seconds", "86400.5"}, "got '86400.5'"},
        {{"--seconds", "nan"}, "got 'nan'"},
        {{"--seconds", "inf"}, "got 'inf'"},
        {{"--seconds", "-0.5"}, "got '-0.5'"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Parsed p = Parse(c.args);
        EXPECT_EQ(p.exit, 2);
        EXPECT_NE(p.err.find(c.says), std::string::npos) << p.err;
    }

    // Both ends of the range are accepted: the exact maximum for each option, and zero seconds.
    Parsed frames = Parse({"--frames", std::to_string(ScenarioScript::kMaxFrames)});
    EXPECT_EQ(frames.exit, std::nullopt) << frames.err;
    EXPECT_EQ(frames.options.frames, ScenarioScript::kMaxFrames);
    Parsed seconds = Parse({"--seconds", "86400"});
    EXPECT_EQ(seconds.exit, std::nullopt) << seconds.err;
    EXPECT_EQ(seconds.options.seconds, ScenarioScript::kMaxSeconds);
    Parsed zero = Parse({"--seconds", "0"});
    EXPECT_EQ(zero.exit, std::nullopt) << zero.err;
    EXPECT_EQ(zero.options.seconds, 0.0);
}

TEST(AppOptions, APrefEventPauseIsUpToASecond) {
    // Covers both sides of the range, the values that are not finite, and a word that is no
    // number.
    for (const char* bad : {"-0.5", "1000.5", "nan", "inf", "two"}) {
        SCOPED_TRACE(bad);
        Parsed p = Parse({"--pref-event-pause", bad});
        EXPECT_EQ(p.exit, 2);
        EXPECT_NE(p.err.find(std::string("milliseconds from 0 to 1000, got '") + bad + "'"), std::string::npos) << p.err;
    }
    Parsed pause = Parse({"--pref-event-pause", "2.5"});
    EXPECT_EQ(pause.exit, std::nullopt) << pause.err;
    EXPECT_EQ(pause.options.prefEventPause, 2.5);
    EXPECT_EQ(Parse({}).options.prefEventPause, 0.0);
}

// A replay sets its own level, seed, store and length; it takes none of them from the command line.
TEST(AppOptions, AReplayTakesNothingItWouldHaveToIgnore) {
    for (std::vector<std::string> other : std::vector<std::vector<std::string>>{
             {"--record", "b.tape"}, {"--script", PROPWASH_FIXTURES_DIR "/app/scripts/pass.txt"}, {"--demo"}, {"--autopilot"},
             {"--frames", "10"}, {"--seconds", "1"}, {"--scene", "1"}, {"--seed", "3"}, {"--data-dir", "d"}}) {
        // Traced before the insertion below, while the first element is still the option under
        // test.
        SCOPED_TRACE(other[0]);
        other.insert(other.begin(), {"--replay", "a.tape"});
        Parsed p = Parse(other);
        EXPECT_EQ(p.exit, 2);
        EXPECT_NE(p.err.find("excludes"), std::string::npos) << p.err;
    }
    // Options that leave the replayed run itself alone, such as --headless and --events, may stand
    // beside --replay.
    Parsed replay = Parse({"--replay", "a.tape", "--headless", "--events", "e.jsonl"});
    EXPECT_EQ(replay.exit, std::nullopt) << replay.err;
    EXPECT_EQ(replay.options.replay, "a.tape");
    Parsed record = Parse({"--record", "b.tape", "--autopilot", "--seconds", "30"});
    EXPECT_EQ(record.exit, std::nullopt) << record.err;
    EXPECT_EQ(record.options.record, "b.tape");
}

}  // namespace

namespace {

TEST(AppOptions, TheProverTakesItsOwnOptions) {
    Parsed p = Parse({"prove", "--json", "-", "--level", "3", "--level", "5", "--scheme", "tilt", "--jobs", "2"});
    // Fails on any exit code, 0 included, since a valid prover command must leave exit empty.
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_TRUE(p.options.prove);
    EXPECT_EQ(p.options.proveOptions.json, "-");
    // A repeated --level adds to the list, in the order given.
    EXPECT_EQ(p.options.proveOptions.levels, (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(p.options.proveOptions.schemes, (std::vector<std::string>{"tilt"}));
    EXPECT_EQ(p.options.proveOptions.jobs, 2);
    // Without the word prove, the flag stays false.
    EXPECT_FALSE(Parse({"--headless"}).options.prove);

    for (const std::vector<std::string>& refused : std::vector<std::vector<std::string>>{
             {"prove", "--scheme", "wheel"}, {"prove", "--jobs", "0"}, {"prove", "--trace"}, {"prove", "--level", "-1"}}) {
        Parsed r = Parse(refused);
        EXPECT_EQ(r.exit, 2) << refused.back();
    }
}

}  // namespace
