/*
 * Checks how scenario script text becomes ScenarioCommand records. ParseLine is tested on single
 * lines, where the verb decides which fields of the command carry its arguments. Parse is tested
 * on whole texts, which adds line numbers, error positions and the jumps that link if, else and
 * end. Load is tested on real paths, where the kind and size of the file matter before its content
 * does. Tables of cases put the script line in each failure message, since many cases share one
 * assertion.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/scenario/ScenarioScript.h"

namespace {

using V = ScenarioCommand::Verb;
using K = ScenarioCondition::Kind;

// Seven lines of text give four commands: comment lines and the empty line make none, but they
// still count towards the numbering.
TEST(ScenarioScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
    ScenarioScript s;
    std::string error;
    ASSERT_TRUE(
        ScenarioScript::Parse("# start\n\nwait 1.5\n   # indented comment\nframes 3  # trailing\n"
                              "expect text Score = \"#1 # not a comment\"\nexpect text Score = No#2 # comment\n",
                              "t.txt", s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[0].verb, V::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);
    EXPECT_EQ(s.commands[1].line, 5);
    // The '#' of "# trailing" follows a space, so it starts a comment and leaves "frames 3" to be
    // read.
    EXPECT_EQ(s.commands[1].count, 3);
    // A '#' in quotes or right after a character belongs to the value.
    EXPECT_EQ(s.commands[2].condition.value, "#1 # not a comment");
    // The first '#' follows the letter o and stays; the second follows a space, so it and the
    // space before it are dropped.
    EXPECT_EQ(s.commands[3].condition.value, "No#2");
}

TEST(ScenarioScript, ReadsEveryCommand) {
    struct Case {
        const char* line;
        V verb;
        const char* path;
    };
    // Several verbs share `path` for their one argument, be it an object, a key name, a preference
    // name or an output file. Spaces inside it are kept, as in "Level 1 Button".
    const Case cases[] = {
        {"click ObjDialoguebg/OK", V::Click, "ObjDialoguebg/OK"},
        {"click Level 1 Button", V::Click, "Level 1 Button"},
        {"release", V::Release, ""},
        {"key Escape", V::Key, "Escape"},
        {"delete-pref Coins", V::DeletePref, "Coins"},
        {"screenshot out/shot.png", V::Screenshot, "out/shot.png"},
    };
    for (const Case& c : cases) {
        // A new command for each case, so that the empty path expected of "release" cannot be
        // hidden by the path of the case before.
        ScenarioCommand cmd;
        std::string error;
        ASSERT_TRUE(ScenarioScript::ParseLine(c.line, cmd, error)) << c.line << ": " << error;
        EXPECT_EQ(cmd.verb, c.verb) << c.line;
        EXPECT_EQ(cmd.path, c.path) << c.line;
    }

    // From here one command is reused, so each successful parse has to overwrite the fields
    // checked after it.
    ScenarioCommand cmd;
    std::string error;
    // The numbers are taken from the end of the line: the last two words are the offsets and what
    // stands before them, spaces included, is the path.
    ASSERT_TRUE(ScenarioScript::ParseLine("drag Mobile Stick -40 25.5", cmd, error)) << error;
    EXPECT_EQ(cmd.path, "Mobile Stick");
    EXPECT_FLOAT_EQ(cmd.vector.x, -40);
    EXPECT_FLOAT_EQ(cmd.vector.y, 25.5f);

    ASSERT_TRUE(ScenarioScript::ParseLine("tilt 0.5 -0.25 -1", cmd, error)) << error;
    EXPECT_FLOAT_EQ(cmd.vector.y, -0.25f);
    EXPECT_FLOAT_EQ(cmd.vector.z, -1);

    // Here the split runs the other way: the type and the name are one word each, and the rest of
    // the line is the value.
    ASSERT_TRUE(ScenarioScript::ParseLine("set-pref string Pilot Ada Lovelace", cmd, error)) << error;
    EXPECT_EQ(cmd.prefType, "string");
    EXPECT_EQ(cmd.path, "Pilot");
    EXPECT_EQ(cmd.value, "Ada Lovelace");
    // A pair of quotes is how a script writes an empty string. The value must also replace "Ada
    // Lovelace" from the parse before.
    ASSERT_TRUE(ScenarioScript::ParseLine("set-pref string Empty \"\"", cmd, error)) << error;
    EXPECT_EQ(cmd.value, "");
    // The lowest 32-bit value must be accepted; 3000000000, above the highest, is refused in the
    // table of bad lines.
    ASSERT_TRUE(ScenarioScript::ParseLine("set-pref int Coins -2147483648", cmd, error)) << error;
    EXPECT_EQ(cmd.intValue, INT32_MIN);
    ASSERT_TRUE(ScenarioScript::ParseLine("set-pref float Volume 0.1", cmd, error)) << error;
    // Compared exactly, without a tolerance: the text 0.1 must give the very float that the
    // literal 0.1f does.
    EXPECT_EQ(cmd.floatValue, 0.1f);
    ASSERT_TRUE(ScenarioScript::ParseLine("set-pref float Odd nan", cmd, error)) << error;
    // NaN is unequal even to itself, so only isnan can check it. A float preference accepts it,
    // although "wait nan" is refused.
    EXPECT_TRUE(std::isnan(cmd.floatValue));

    ASSERT_TRUE(ScenarioScript::ParseLine("load-scene 1", cmd, error)) << error;
    // The scene index is kept in `count`, the same field that holds the number of frames.
    EXPECT_EQ(cmd.count, 1);
    ASSERT_TRUE(ScenarioScript::ParseLine("autopilot off", cmd, error)) << error;
    EXPECT_FALSE(cmd.on);
    ASSERT_TRUE(ScenarioScript::ParseLine("crash", cmd, error)) << error;
    EXPECT_EQ(cmd.verb, ScenarioCommand::Verb::Crash);
}

TEST(ScenarioScript, ReadsConditionsAndTimeouts) {
    struct Case {
        const char* line;
        K kind;
        const char* path;
        const char* key;
        const char* value;
        double timeout;
    };
    // A trailing "timeout N" is taken off before the rest is read, and without one the limit is 30
    // seconds. For a field condition the last word before '=' is the key and the words before it
    // are the path, so "Plane Body Rigidbody.isKinematic" splits into "Plane Body" and
    // "Rigidbody.isKinematic". Values stay text here: "0.001" is not turned into a number. Quotes
    // keep the outer spaces of " padded ".
    const Case cases[] = {
        {"until active LoadingScreen", K::Active, "LoadingScreen", "", "", 30},
        {"until inactive Loading Screen timeout 4.5", K::Inactive, "Loading Screen", "", "", 4.5},
        {"expect text Canvas/Top Bar = Level 3 of 10", K::Text, "Canvas/Top Bar", "", "Level 3 of 10", 30},
        {"expect text Label = \" padded \"", K::Text, "Label", "", " padded ", 30},
        {"expect pref LevelNo = 3", K::Pref, "", "LevelNo", "3", 30},
        {"until timescale = 0.001 timeout 2", K::TimeScale, "", "", "0.001", 2},
        {"wait-for active Done timeout 400", K::Active, "Done", "", "", 400},
        {"until sound ButtonClick timeout 1", K::Sound, "", "ButtonClick", "", 1},
        {"expect playing GamePlay", K::Playing, "", "GamePlay", "", 30},
        {"expect field Plane Body Rigidbody.isKinematic = true", K::Field, "Plane Body", "Rigidbody.isKinematic",
         "true", 30},
        {"expect field Cube Transform.position = 1,2.5,-3", K::Field, "Cube", "Transform.position", "1,2.5,-3", 30},
    };
    for (const Case& c : cases) {
        ScenarioCommand cmd;
        std::string error;
        ASSERT_TRUE(ScenarioScript::ParseLine(c.line, cmd, error)) << c.line << ": " << error;
        EXPECT_EQ(cmd.condition.kind, c.kind) << c.line;
        EXPECT_EQ(cmd.condition.path, c.path) << c.line;
        EXPECT_EQ(cmd.condition.key, c.key) << c.line;
        EXPECT_EQ(cmd.condition.value, c.value) << c.line;
        // The timeout is stored in `seconds`, the field that "wait" uses for its duration.
        EXPECT_DOUBLE_EQ(cmd.seconds, c.timeout) << c.line;
    }
    ScenarioCommand cmd;
    std::string error;
    // An explicit zero must survive as zero and not be taken for a missing timeout, which would
    // give 30.
    ASSERT_TRUE(ScenarioScript::ParseLine("until scene 1 timeout 0", cmd, error)) << error;
    EXPECT_EQ(cmd.condition.sceneIndex, 1);
    EXPECT_DOUBLE_EQ(cmd.seconds, 0);
}

TEST(ScenarioScript, RejectsBadLinesWithTheirPosition) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each text is only a part of the message, enough to tell which check refused the line. The
    // numeric cases probe the edges: 5184001 is one above the highest frame count, 99999999999
    // does not fit in 32 bits, 1e50 is beyond a float's range, and nan and inf are spelled like
    // numbers but are not finite.
    const Case cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "expected: wait SECONDS"},
        {"wait -1", "seconds from 0 to 86400"},
        {"wait 1e300", "seconds from 0 to 86400"},
        {"wait nan", "seconds from 0 to 86400"},
        {"tilt 0 inf 0", "tilt needs three numbers"},
        {"set-pref float Volume 1e50", "set-pref float needs a float"},
        {"wait soon", "got 'soon'"},
        {"frames 2.5", "frames needs a count"},
        {"frames 5184001", "frames needs a count from 0 to 5184000"},
        {"frames 99999999999", "frames needs a count from 0 to 5184000"},
        {"click", "expected: click PATH"},
        {"drag Stick 10", "expected: drag PATH DX DY"},
        {"tilt 1 2", "expected: tilt X Y Z"},
        {"key", "expected: key NAME"},
        {"key Flurb", "unknown key 'Flurb'"},
        {"until", "expected: until CONDITION"},
        {"until visible OK", "unknown condition 'visible'"},
        {"until active OK timeout later", "timeout needs seconds from 0 to 86400"},
        {"expect text Score 10", "expected: text PATH = STRING"},
        {"expect scene menu", "scene needs a build index"},
        {"expect sound Boom", "unknown sound 'Boom'"},
        {"expect playing Jazz", "unknown music 'Jazz'"},
        {"expect field Cube position = 1", "expected: field PATH Type.field = VALUE"},
        {"expect timescale 1", "expected: timescale = NUMBER"},
        {"set-pref bool Sound true", "must be int, float or string"},
        {"set-pref int Coins many", "32-bit integer"},
        {"set-pref int Coins 3000000000", "32-bit integer"},
        {"load-scene -1", "load-scene needs a build index"},
        {"autopilot maybe", "expected: autopilot on|off"},
        {"advance-clock", "expected: advance-clock HOURS"},
        {"advance-clock soon", "advance-clock needs hours"},
        {"advance-clock 90000", "advance-clock needs hours"},
        {"print Cube", "expected: print PATH Type.field"},
        {"crash hard", "expected: crash"},
        {"until active A or timeout 2", "a condition on both sides of 'or'"},
        {"expect or scene 0", "a condition on both sides of 'or'"},
        {"expect active A or visible B", "unknown condition 'visible'"},
        {"if", "expected: if CONDITION"},
        {"else", "else without an if"},
        {"end", "end without an if"},
        {"end now", "expected: end"},
        {"memory", "expected: memory LABEL"},
    };
    for (const Case& c : cases) {
        ScenarioScript s;
        std::string error;
        // The bad line comes third, after a command and a comment. An error that counted commands
        // instead of lines would say 2 rather than 3.
        const std::string text = "wait 0\n# comment\n" + std::string(c.line) + "\nwait 1\n";
        EXPECT_FALSE(ScenarioScript::Parse(text, "bad.txt", s, error)) << c.line;
        // Searching backwards from position 0 can only match at the very start, so this tests that
        // the message begins with the file name and line.
        EXPECT_EQ(error.rfind("bad.txt:3: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScenarioScript, ConditionsJoinedByOrHoldWhenAnyDoes) {
    ScenarioCommand cmd;
    std::string error;
    // The first condition is stored in the command itself and the others in `alternatives`, in the
    // order written. The one timeout at the end covers them all.
    ASSERT_TRUE(ScenarioScript::ParseLine("until active Done or scene 0 or text Label = \"this or that\" timeout 5",
                                          cmd, error))
        << error;
    EXPECT_EQ(cmd.condition.kind, K::Active);
    EXPECT_EQ(cmd.condition.path, "Done");
    // Asserted, not just expected, because the lines below index both elements.
    ASSERT_EQ(cmd.condition.alternatives.size(), 2u);
    EXPECT_EQ(cmd.condition.alternatives[0].kind, K::Scene);
    EXPECT_EQ(cmd.condition.alternatives[0].sceneIndex, 0);
    // A quoted " or " belongs to the value.
    EXPECT_EQ(cmd.condition.alternatives[1].kind, K::Text);
    EXPECT_EQ(cmd.condition.alternatives[1].value, "this or that");
    EXPECT_DOUBLE_EQ(cmd.seconds, 5);
    // A word that merely contains "or" splits nothing.
    ASSERT_TRUE(ScenarioScript::ParseLine("expect active Door orange", cmd, error)) << error;
    EXPECT_EQ(cmd.condition.path, "Door orange");
    // The same command held two alternatives a moment ago, so this also shows that a parse clears
    // what the last one left.
    EXPECT_TRUE(cmd.condition.alternatives.empty());
}

// Each if's jump goes past its else (or to its end) and each else's to its end.
TEST(ScenarioScript, IfBlocksNestAndKnowWhereEachBranchEnds) {
    ScenarioScript s;
    std::string error;
    // The numbers at the right are command indexes, which is what `jump` holds. They count from 0,
    // unlike the line numbers in error messages.
    ASSERT_TRUE(ScenarioScript::Parse("if scene 0\n"             // 0
                                      "  if active A\n"          // 1
                                      "    wait 1\n"             // 2
                                      "  end\n"                  // 3
                                      "else\n"                   // 4
                                      "  frames 2\n"             // 5
                                      "end\n"                    // 6
                                      "if active B or active C\n"  // 7
                                      "end\n",                   // 8
                                      "t.txt", s, error))
        << error;
    ASSERT_EQ(s.commands.size(), 9u);
    EXPECT_EQ(s.commands[0].verb, V::If);
    // The else is command 4 and the jump goes one past it, to "frames 2". Landing on the else
    // itself would follow its own jump to 6 and skip the branch.
    EXPECT_EQ(s.commands[0].jump, 5u);
    // Without an else the target is the matching end, here the inner one at 3 and not the outer
    // one at 6.
    EXPECT_EQ(s.commands[1].jump, 3u);
    EXPECT_EQ(s.commands[4].verb, V::Else);
    // This jump is for the run that comes down through the true branch and has to pass over the
    // other one.
    EXPECT_EQ(s.commands[4].jump, 6u);
    EXPECT_EQ(s.commands[6].verb, V::End);
    // An empty block still gets its jump, to the end that directly follows.
    EXPECT_EQ(s.commands[7].jump, 8u);
    EXPECT_EQ(s.commands[7].condition.alternatives.size(), 1u);

    const std::pair<const char*, const char*> bad[] = {
        {"wait 0\nif scene 0\nwait 1\n", "t.txt:2: if without an end"},
        {"if scene 0\nelse\nelse\nend\n", "t.txt:3: a second else for the if of line 1"},
        {"if scene 0\nend\nend\n", "t.txt:3: end without an if"},
        {"if scene 0\nif scene 1\nend\n", "t.txt:1: if without an end"},
    };
    for (const auto& [text, says] : bad) {
        EXPECT_FALSE(ScenarioScript::Parse(text, "t.txt", s, error)) << text;
        EXPECT_EQ(error.rfind(says, 0), 0u) << text << " -> " << error;
    }
}

TEST(ScenarioScript, ReadsClockMovesInHoursEitherWay) {
    // The three values have exact binary forms and survive the six decimals that to_string writes,
    // for example "0.500000". A negative number moves the clock back and is allowed, whereas
    // "wait" refuses one.
    for (double hours : {24.0, 0.5, -3.0}) {
        ScenarioCommand cmd;
        std::string error;
        ASSERT_TRUE(ScenarioScript::ParseLine("advance-clock " + std::to_string(hours), cmd, error)) << error;
        EXPECT_EQ(cmd.verb, V::AdvanceClock);
        EXPECT_DOUBLE_EQ(cmd.hours, hours);
    }
}

TEST(ScenarioScript, ReportsAMissingFile) {
    ScenarioScript s;
    std::string error;
    // The message must hold both the path asked for and the reason, since a caller may have
    // nothing else to show.
    EXPECT_FALSE(ScenarioScript::Load("/nonexistent/dir/script.txt", s, error));
    EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos);
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

// Gives each test its own temporary folder and removes it with its contents afterwards, whether
// the test passed or not.
class ScriptFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable string
        // and holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "propwash-script-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code, a failed removal is ignored instead of throwing out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

// The order of the checks matters as much as the refusal: opening a pipe that has no writer
// normally blocks, and /dev/zero has no end, so reading first could hang the test.
TEST_F(ScriptFiles, RefusesWhatIsNoScriptFileWithoutReadingIt) {
    const std::string fifo = (dir / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A script exactly at the limit, and one byte more.
    const std::string atLimit = "wait 1\n" + std::string(ScenarioScript::kMaxBytes - 7, '#');
    // "wait 1\n" is 7 bytes, so with kMaxBytes - 7 '#' characters the text is exactly at the limit
    // and the extra newline takes it one over. Each stream is a temporary that closes at the end
    // of its statement, so the files are complete before Load sees them.
    std::ofstream(dir / "long.txt", std::ios::binary) << atLimit << "\n";
    std::ofstream(dir / "full.txt", std::ios::binary) << atLimit;
    struct Case {
        std::string path;
        const char* says;
    };
    const char* notAFile = ": not a regular file; a script is a text file, not a device, pipe or folder";
    const Case cases[] = {
        {"/dev/zero", notAFile},
        {fifo, notAFile},
        {dir.string(), notAFile},
        {(dir / "long.txt").string(), ": longer than a script can be (4 MiB)"},
    };
    for (const Case& c : cases) {
        ScenarioScript s;
        std::string error;
        EXPECT_FALSE(ScenarioScript::Load(c.path, s, error)) << c.path;
        // The whole message is compared, so it must be the path followed directly by the reason,
        // without a line number.
        EXPECT_EQ(error, c.path + c.says);
    }
    ScenarioScript s;
    std::string error;
    ASSERT_TRUE(ScenarioScript::Load((dir / "full.txt").string(), s, error)) << error;
    // The long run of '#' is a single comment, which leaves only the wait.
    ASSERT_EQ(s.commands.size(), 1u);
    EXPECT_EQ(s.commands[0].verb, V::Wait);
}

}  // namespace
