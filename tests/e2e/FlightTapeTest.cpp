// Flight tapes in the real executable: a flight of every level of the
// shipped gameplay scene, flown by the autopilot and taped with --record,
// replays headless with --replay to the same checksums; a tape changed at one
// step diverges at that step's second; a damaged or cut tape is refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/tape/TapeFile.h"
#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {
// The levels the gameplay scene lays out, from the scene file: for each,
// whether its touchdown lies on the lake (a level for the seaplane).
std::vector<bool> ReadLevelsOnWater() {
    std::ifstream in(fs::path(PROPWASH_CONTENT_DIR) / "scenes/gameplay.json");
    // With exceptions off, a missing or malformed file gives a discarded value instead of a throw.
    // The function then returns an empty list, which matters because it is also called while the
    // parameterised tests are being registered.
    const nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
    // Searches depth first, starting with the node itself. It is a std::function because a lambda
    // cannot otherwise call itself by name.
    std::function<bool(const nlohmann::json&, const std::string&)> has = [&](const nlohmann::json& o,
                                                                             const std::string& name) {
        if (o.value("name", "") == name) return true;
        for (const auto& c : o.value("children", nlohmann::json::array()))
            if (has(c, name)) return true;
        return false;
    };
    std::function<const nlohmann::json*(const nlohmann::json&)> levels = [&](const nlohmann::json& o) {
        if (o.value("name", "") == "Levels") return &o;
        for (const auto& c : o.value("children", nlohmann::json::array()))
            if (const nlohmann::json* found = levels(c)) return found;
        return static_cast<const nlohmann::json*>(nullptr);
    };
    std::vector<bool> onWater;
    if (scene.is_discarded()) return onWater;
    for (const auto& root : scene["objects"])
        if (const nlohmann::json* parent = levels(root)) {
            // The order of the children gives the level numbers, so entry 0 is level 0. rfind with
            // position 0 can match only at the start of the name, which makes it a prefix test,
            // and other children are skipped.
            for (const auto& level : parent->value("children", nlohmann::json::array()))
                if (level.value("name", "").rfind("Level", 0) == 0) onWater.push_back(has(level, "WaterTouchdown"));
            break;
        }
    return onWater;
}

// The scene file is parsed on first use and kept, since both the registration of the tests and
// each recording ask for it.
const std::vector<bool>& LevelsOnWater() {
    static const std::vector<bool> levels = ReadLevelsOnWater();
    return levels;
}

int LevelCount() { return static_cast<int>(LevelsOnWater().size()); }

// A folder of this process's own: other builds may run these tests at the same time.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("propwash-tape-" + name + "-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by an earlier run could have the same name.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

enum class Scheme { Stick = 1, Tilt = 2 };  // as stored under "ControllerType"

// Flies `level` with the autopilot to its completion and a second on, taping
// it to `tape`; the lake is landed on with the seaplane, aeroplane 1.
ProgramRun RecordLevel(const fs::path& dir, int level, const fs::path& tape, Scheme scheme = Scheme::Stick,
                       int seed = 7) {
    // The level is used as an index into LevelsOnWater without a check, so it must be from 0 to
    // LevelCount() - 1. Level numbers start at 0, so unlocking level + 1 of them is just enough to
    // include the chosen one.
    std::ofstream script(dir / "fly.txt");
    script << "set-pref int ControllerType " << static_cast<int>(scheme) << "\n"
           << "set-pref int CurrentLevel " << level << "\n"
           << "set-pref int Unlocked_Levels " << level + 1 << "\n"
           << "set-pref int CurrentPlane " << (LevelsOnWater()[static_cast<std::size_t>(level)] ? 1 : 0) << "\n"
           << "load-scene 1\n"
           << "wait 4.5\n"
           << "click ObjDialoguebg/Panel/OK\n"
           << "autopilot on\n"
           << "until active LevelCompbg timeout 400\n";
    // The script must be flushed to disk before the other process opens it.
    script.close();
    // Seed and data folder are both given explicitly, so a recording depends neither on chance nor
    // on a player's saved state.
    return ProgramRun::Of("--headless --seed " + std::to_string(seed) + " --data-dir " + (dir / "data").string() +
                          " --script " + (dir / "fly.txt").string() + " --record " + tape.string());
}

// Passes no seed, script or data folder: the tape is the only input named for the replay.
ProgramRun Replay(const fs::path& tape) { return ProgramRun::Of("--headless --replay " + tape.string()); }

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty string.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LevelTape : public ::testing::TestWithParam<std::tuple<int, Scheme>> {};
}  // namespace

// If the scene file could not be read, the count is 0 and the per-level tests below would have no
// cases to run. This check turns that into a failure.
TEST(FlightTapes, TheGameplaySceneHasLevelsToTape) { EXPECT_GE(LevelCount(), 9); }

TEST_P(LevelTape, AFlightOfTheLevelReplaysToTheSameChecksums) {
    const auto [level, scheme] = GetParam();
    // Level and scheme are both part of the folder name, so the cases of this test do not share
    // files.
    const fs::path dir = Scratch("level" + std::to_string(level) + (scheme == Scheme::Tilt ? "-tilt" : "-stick"));
    const ProgramRun recorded = RecordLevel(dir, level, dir / "flight.tape", scheme);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
    EXPECT_NE(recorded.output.find("flight tape written to"), std::string::npos) << recorded.output;

    FlightTape tape;
    std::string error;
    // The tape is also loaded here, so that the step and checksum counts expected in the replay's
    // output come from the tape itself.
    ASSERT_TRUE(TapeFile::Load(dir / "flight.tape", tape, error)) << error;
    EXPECT_EQ(tape.level, level);
    EXPECT_NE(tape.releaseStep, FlightTape::kNone) << "the aeroplane took off";
    EXPECT_NE(tape.finishStep, FlightTape::kNone) << "the level was completed";
    // A tape with hardly any checksums would match too easily to prove anything.
    ASSERT_GT(tape.checksums.size(), 10u);

    const ProgramRun replayed = Replay(dir / "flight.tape");
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("the replay matched the tape: " + std::to_string(tape.stepCount) + " steps, " +
                                   std::to_string(tape.checksums.size()) + " checksums"),
              std::string::npos)
        << replayed.output;
    // A failed ASSERT returns before this line, so the folder with the tape and script is then
    // left for inspection.
    fs::remove_all(dir);
}

// Each level with each control scheme: the stick's axes and the tilt steering's.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTape,
                         ::testing::Combine(::testing::Range(0, LevelCount()),
                                            ::testing::Values(Scheme::Stick, Scheme::Tilt)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Scheme>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Scheme::Tilt ? "Tilt" : "Stick");
                         });

TEST(FlightTapes, TheSameFlightTapesTheSameBytes) {
    const fs::path dir = Scratch("twice");
    ASSERT_EQ(RecordLevel(dir, 1, dir / "first.tape").exitCode, 0);
    // The first flight may have saved progress or settings. The second has to start from an
    // equally fresh store, or the bytes could differ for that reason alone.
    fs::remove_all(dir / "data");
    ASSERT_EQ(RecordLevel(dir, 1, dir / "second.tape").exitCode, 0);
    EXPECT_EQ(Bytes(dir / "first.tape"), Bytes(dir / "second.tape"));
    fs::remove_all(dir);
}

// A ring level: the tutorial's first steps take the roll away, so the stick would change nothing there.
TEST(FlightTapes, AChangedTapeDivergesAtTheSecondOfTheChange) {
    const fs::path dir = Scratch("tampered");
    ASSERT_EQ(RecordLevel(dir, 1, dir / "flight.tape").exitCode, 0);
    FlightTape flown;
    std::string error;
    ASSERT_TRUE(TapeFile::Load(dir / "flight.tape", flown, error)) << error;
    ASSERT_NE(flown.releaseStep, FlightTape::kNone);
    const uint32_t perSecond = flown.stepsPerSecond();

    struct Case {
        const char* name;
        std::function<bool(FlightTape&)> change;  // false: the tape has nothing to change
        // Integer division gives the whole seconds before the step, and adding 1 gives the second
        // in which it falls. At 50 steps per second, for example, step 620 is 620 / 50 = 12 whole
        // seconds in, so the divergence is expected at second 13.
        uint32_t second;                          // where the replay must stop
    };
    // Counted from the release, so the stick is changed when the aeroplane is already flying.
    const uint32_t nudged = flown.releaseStep + 300;
    const Case cases[] = {
        {"the stick a quarter further right for one step",
         [&](FlightTape& t) {
             // A channel stores its values from firstStep on, so the value for a step is at step
             // minus firstStep. The comparison comes first because these are unsigned numbers and
             // an earlier step would wrap round to a huge index.
             for (FlightTape::Channel& c : t.channels)
                 if (c.name == "Horizontal" && !c.button && nudged >= c.firstStep) {
                     c.values[nudged - c.firstStep] += 1024;
                     return true;
                 }
             return false;
         },
         nudged / perSecond + 1},
        {"the objective's OK never pressed",
         [](FlightTape& t) {
             // erase_if returns how many events it removed, so a tape without such a press makes
             // the case fail rather than pass untouched. Without the OK the aeroplane is not
             // released when it was on the tape, hence the release step as the expected place.
             return std::erase_if(t.events, [](const FlightTape::Event& e) { return e.path.ends_with("/OK"); }) > 0;
         },
         flown.releaseStep / perSecond + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new copy of the flown tape, so the changes do not add up.
        FlightTape tape = flown;
        ASSERT_TRUE(c.change(tape));
        // Saving through TapeFile produces a tape that loads normally. The replay therefore starts
        // and has to notice the change from the simulation, unlike the damaged files in the next
        // test.
        ASSERT_TRUE(TapeFile::Save(tape, dir / "changed.tape", error)) << error;
        const ProgramRun replayed = Replay(dir / "changed.tape");
        EXPECT_EQ(replayed.exitCode, 1) << replayed.output;
        // The space after the number keeps second 1 from matching 12.
        EXPECT_NE(replayed.output.find("the replay diverged at simulated second " + std::to_string(c.second) + " "),
                  std::string::npos)
            << replayed.output;
    }
    fs::remove_all(dir);
}

TEST(FlightTapes, ADamagedOrCutTapeIsRefusedAndChangesNothing) {
    const fs::path dir = Scratch("damaged");
    ASSERT_EQ(RecordLevel(dir, 0, dir / "flight.tape").exitCode, 0);
    const std::string good = Bytes(dir / "flight.tape");
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    std::string flipped = good;
    // Flipping one bit with exclusive or is certain to change the byte, whatever its value was.
    flipped[good.size() / 2] ^= 0x20;
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() * 2 / 3), "(cut short)"},
        {"a byte changed", flipped, "its checksum does not match its contents (damaged)"},
        {"not a tape", "# a scenario script, say\nwait 1\n", "shorter than any tape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / "bad.tape";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        const ProgramRun replayed = Replay(path);
        // The exit code tells the outcomes apart: 0 for a match, 1 for a replay that diverged and
        // 2 for a tape that was refused.
        EXPECT_EQ(replayed.exitCode, 2) << replayed.output;
        EXPECT_NE(replayed.output.find("the tape " + path.string() + " is refused: "), std::string::npos)
            << replayed.output;
        EXPECT_NE(replayed.output.find(c.says), std::string::npos) << replayed.output;
        EXPECT_EQ(replayed.output.find("replaying"), std::string::npos) << "nothing was started";
        // A refused tape must be left on disk exactly as it was found.
        EXPECT_EQ(Bytes(path), c.bytes);
    }
    fs::remove_all(dir);
}
