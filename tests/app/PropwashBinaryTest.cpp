// The built propwash executable, run as a player or a CI job would run it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/AppTestFixture.h"

namespace {

// What one run left behind: its exit code and both output streams, kept apart.
struct ProcessResult {
    // -1 stands for a run that did not exit normally; no test expects it, so such a run cannot
    // pass for a success or a refusal.
    int exitCode = -1;
    std::string out, err;
};

// Gives each test a temporary folder of its own for the data, the captured output and any script
// it writes. Propwash builds one shell command, so paths have to go through Quote before they join
// the arguments.
class PropwashBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the string must be writable, and afterwards
        // it holds the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "propwash-bin-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Makes one shell word: inside single quotes only the quote itself is special, so it closes
    // the word, adds an escaped quote and reopens it. it's becomes 'it'\''s'.
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
    // A file that cannot be opened reads as an empty string, so the caller's search for text in it
    // fails.
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Runs propwash with `args` (already quoted), its own data folder, no display and no sound device.
    ProcessResult Propwash(const std::string& args, const std::string& env = {}) {
        const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
        // env stands right before the program, after the defaults, so it may override them. It may
        // also end in a wrapper command, as the xvfb-run test does, which then starts propwash
        // with the remaining words.
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy " + env + " " +
                                Quote(PROPWASH_BINARY) + " --data-dir " + Quote((dir / "data").string()) + " " + args +
                                " >" + Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
        const int status = std::system(cmd.c_str());
        ProcessResult r;
        // std::system returns a wait status, not an exit code, so it has to be decoded first.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }

    // Script and Content return text that is already quoted and must not be quoted again.
    static std::string Script(const char* name) { return Quote(AppFixtureContent() + "/scripts/" + name); }
    static std::string Content() { return "--content " + Quote(AppFixtureContent()); }

    std::filesystem::path dir;
};

TEST_F(PropwashBinaryTest, HelpListsTheOptions) {
    ProcessResult r = Propwash("--help");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    for (const char* option : {"--headless", "--data-dir", "--content", "--scene", "--frames", "--seconds", "--seed",
                               "--script", "--events", "--screenshot", "--autopilot", "--demo", "--ads", "--now"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(PropwashBinaryTest, RunsHeadlessWithoutAnyContent) {
    std::filesystem::create_directories(dir / "empty");
    // An empty folder is a valid content folder; one that does not exist is refused in
    // RejectsWhatCannotRun.
    ProcessResult r = Propwash("--headless --frames 120 --seed 42 --content " + Quote((dir / "empty").string()));
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("No build list"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("seed 42"), std::string::npos) << r.out;
}

TEST_F(PropwashBinaryTest, APassingScriptExitsZeroAndLogsEvents) {
    const auto events = dir / "events.jsonl";
    ProcessResult r =
        Propwash("--headless " + Content() + " --script " + Script("pass.txt") + " --events " + Quote(events.string()));
    // Stops here on failure, as the event log of a failed run would say little.
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("passed"), std::string::npos) << r.out;
    const std::string log = Slurp(events);
    // The patterns hold no spaces, so they match only compact JSON. Each looks for one field, and
    // the fields may come from different lines.
    EXPECT_NE(log.find(R"("event":"click")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("path":"Canvas/Panel/OK")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("clip":"sounds/beep.wav")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("key":"Coins")"), std::string::npos) << log;
    EXPECT_NE(log.find(R"("index":1)"), std::string::npos) << log;
}

TEST_F(PropwashBinaryTest, AFailingScriptExitsOneNamingTheLine) {
    ProcessResult r = Propwash("--headless " + Content() + " --script " + Script("fail_expect.txt"));
    EXPECT_EQ(r.exitCode, 1);
    // The message carries the script's name, the line number, the command as written and what was
    // found in its place.
    EXPECT_NE(r.err.find("fail_expect.txt:3: expect text Label = Go: not met: 'Canvas/Panel/Label' shows 'Ready'"),
              std::string::npos)
        << r.err;
}

// Exit code 2 answers a command line or script that is refused as given, and 1 a start that fails:
// a scene outside the build list, a missing content folder, a window that cannot open.
TEST_F(PropwashBinaryTest, RejectsWhatCannotRun) {
    struct Case {
        std::string args;
        int exitCode;
        const char* says;
        // Empty by default, so a case with three values runs in the plain environment.
        std::string env = {};
    };
    std::ofstream(dir / "typo.txt") << "wait 1\nclik OK\n";
    const Case cases[] = {
        {"--headless --scene -1", 2, "--scene"},
        {"--headless --frames 1 --seconds 1", 2, "excludes"},
        {"--headless --screenshot shot.png", 2, "--screenshot needs a window"},
        {"--headless " + Content() + " --scene 5", 1, "no scene with build index 5"},
        {"--headless --content " + Quote((dir / "nowhere").string()), 1, "nowhere does not exist"},
        {"--headless --script " + Quote((dir / "typo.txt").string()), 2, "typo.txt:2: unknown command 'clik'"},
        {"--headless --script " + Quote((dir / "none.txt").string()), 2, "none.txt"},
        {"--headless --ads always", 2, "--ads"},
        {"--headless --now 2024-13-01T10:00", 2, "not an ISO-8601 date-time"},
        {"--headless --script /dev/zero", 2, "/dev/zero: not a regular file"},
        {"--headless --frames 99999999999", 2, "--frames: a count from 0 to 5184000"},
        {"--headless --seconds 1e17", 2, "--seconds: a number from 0 to 86400"},
        {"--headless --seconds nan", 2, "got 'nan'"},
        {"--demo --seconds nan", 2, "got 'nan'"},
        // A window that cannot open says what to do instead.
        {"--frames 1", 1, "cannot open the game window", "SDL_VIDEODRIVER=no-such-driver"},
    };
    for (const Case& c : cases) {
        ProcessResult r = Propwash(c.args, c.env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out << r.err;
        // Searches both streams joined, so a case need not say which one carries its message.
        EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << c.args << "\n" << r.out << r.err;
    }
}

TEST_F(PropwashBinaryTest, TheDemoSaysWhatItDoes) {
    // Runs without --headless and without a display, and is still expected to exit with 0.
    ProcessResult r = Propwash("--demo --seconds 3 " + Content());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Demo flight"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("scene 1 'second' loaded"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no loading cover"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("click Canvas/OK"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("sound sounds/beep.wav from Chime"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("The flight autopilot is flying."), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("demo over"), std::string::npos) << r.out;
}

// In a real window (a virtual X display) on the manual clock, with OpenGL drawing the fixture menu.
TEST_F(PropwashBinaryTest, AScriptInAWindowWritesAScreenshot) {
    // Without a virtual display there is nothing to draw on, so the test is skipped, not failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const auto shot = dir / "menu.png";
    // The screenshot path is absolute, as it lies in the temporary folder, so it does not depend
    // on the working directory.
    std::ofstream(dir / "shot.txt") << "click Panel/OK\nwait 0.1\nscreenshot " << shot.string() << "\n";
    // Sanitizer builds: libdbus and the Mesa driver keep a few allocations to the end, out of the game's reach.
    ProcessResult r = Propwash("--script " + Quote((dir / "shot.txt").string()) + " " + Content(),
                               "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("propwash: window"), std::string::npos) << r.out;
    const std::string png = Slurp(shot);
    // A PNG starts with 8 signature bytes, then 8 for the header chunk's length and type, then 4
    // each for width and height. Reading both therefore needs 16 + 4 + 4 = 24 bytes.
    ASSERT_GE(png.size(), 24u);
    // Byte 0 is a non-text marker, so the letters start at 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Reads a big-endian 32-bit number. Each char becomes uint8_t first, since a signed char of
    // 0x80 or more would spread its sign bit over the higher bytes. 1280 is stored as 0, 0, 5, 0,
    // and 5 << 8 gives 1280.
    auto be32 = [&](std::size_t at) {
        return (static_cast<uint32_t>(static_cast<uint8_t>(png[at])) << 24) |
               (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 1])) << 16) |
               (static_cast<uint32_t>(static_cast<uint8_t>(png[at + 2])) << 8) | static_cast<uint8_t>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280u);  // the window's default size
    EXPECT_EQ(be32(20), 720u);
}

TEST_F(PropwashBinaryTest, TheAutopilotFlagEngagesTheFlightAutopilot) {
    // The fixture has no aeroplane: the pilot holds nothing and the run goes on.
    ProcessResult r = Propwash("--headless --autopilot --frames 10 " + Content());
    // The frame limit ends the run, and having nothing to fly must not turn that into an error.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("The flight autopilot is flying."), std::string::npos) << r.out;
}

}  // namespace
