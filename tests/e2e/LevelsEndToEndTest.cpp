// Every level of the shipped gameplay scene, flown by the autopilot in the
// real executable from the menu's hand-over: OK, the level-complete dialog,
// the saved coins and unlocks, and Next moving on to the next level (or the
// menu after the last one). A landing level completes 5 s after the
// touchdown, with no celebration shot; the lake is landed on with the
// seaplane, without failing. The flights themselves, with each scheme and
// aeroplane and their margins, are `propwash prove`'s (the prove_levels
// test): here the stick flies, and only what follows the flight is checked.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
struct LevelInfo {
    int index = 0;
    int reward = 0;
    bool timedBalloons = false;
    bool landing = false;
    bool onWater = false;  // its touchdown zone lies on the lake: the seaplane's level
    int balloons = 0;
    std::string kind;  // the kind flag it sets ("isRaceLevel", ...), the landings told apart by their surface
};

bool HasObjectNamed(const Json& object, const std::string& name) {
    if (object.value("name", "") == name) return true;
    for (const Json& child : object.value("children", Json::array()))
        if (HasObjectNamed(child, name)) return true;
    return false;
}

void CountBalloons(const Json& object, int& count) {
    if (object.contains("prefab") && object["prefab"].get<std::string>().find("Balloon") != std::string::npos) ++count;
    for (const Json& c : object.value("components", Json::array()))
        if (c.value("type", "") == "BaloonCollectHandler") ++count;
    for (const Json& child : object.value("children", Json::array())) CountBalloons(child, count);
}

const Json* FindLevels(const Json& object) {
    if (object.value("name", "") == "Levels") return &object;
    for (const Json& child : object.value("children", Json::array()))
        if (const Json* found = FindLevels(child)) return found;
    return nullptr;
}

// The levels as the scene file lays them out, so the test follows the content.
std::vector<LevelInfo> ReadLevels() {
    std::ifstream in(fs::path(PROPWASH_CONTENT_DIR) / "scenes/gameplay.json");
    Json scene = Json::parse(in, nullptr, false);
    std::vector<LevelInfo> levels;
    if (scene.is_discarded()) return levels;
    const Json* parent = nullptr;
    for (const Json& root : scene["objects"])
        if ((parent = FindLevels(root))) break;
    if (!parent) return levels;
    for (const Json& level : (*parent)["children"]) {
        const std::string name = level.value("name", "");
        if (name.rfind("Level", 0) != 0) continue;
        LevelInfo info;
        info.index = std::stoi(name.substr(5));
        for (const Json& c : level.value("components", Json::array()))
            if (c.value("type", "") == "LevelHandler") {
                info.reward = c.value("LevelReward", 0);
                info.timedBalloons = c.value("isTimerBaloonLevel", false);
                info.landing = c.value("isLandingLevel", false);
                for (const char* flag : {"isTutorialLevel", "isRaceLevel", "isTimerBaloonLevel", "isRescueLevel",
                                         "isLandingLevel", "isDropSupplies", "isRingCollectorLevel"})
                    if (info.kind.empty() && c.value(flag, false)) info.kind = flag;
            }
        info.onWater = HasObjectNamed(level, "WaterTouchdown");
        if (info.onWater) info.kind += " on water";
        CountBalloons(level, info.balloons);
        levels.push_back(info);
    }
    return levels;
}

const std::vector<LevelInfo>& Levels() {
    static const std::vector<LevelInfo> levels = ReadLevels();
    return levels;
}

enum class Scheme { Stick = 1, Tilt = 2 };  // as stored under "ControllerType"

class LevelEndToEnd : public ::testing::TestWithParam<std::tuple<int, Scheme>> {};
}  // namespace

TEST(LevelsEndToEnd, TheGameplaySceneHasItsLevels) {
    // Chapter one (levels 0 to 4): the tutorial, two ring levels, the guided
    // landing and a race. Chapter two: every kind of mission at least twice.
    ASSERT_GE(Levels().size(), 15u);
    const std::vector<std::string> first = {"isTutorialLevel", "isRingCollectorLevel", "isRingCollectorLevel",
                                            "isLandingLevel", "isRaceLevel"};
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(Levels()[i].kind, first[i]) << "level " << i;
    std::map<std::string, int> second;
    for (std::size_t i = first.size(); i < Levels().size(); ++i) ++second[Levels()[i].kind];
    for (const char* kind : {"isRingCollectorLevel", "isRaceLevel", "isTimerBaloonLevel", "isDropSupplies",
                             "isRescueLevel", "isLandingLevel", "isLandingLevel on water"})
        EXPECT_GE(second[kind], 2) << kind;
    EXPECT_EQ(second["isTutorialLevel"], 0);
}

TEST_P(LevelEndToEnd, AutopilotCompletesTheLevelAndNextMovesOn) {
    const std::size_t at = static_cast<std::size_t>(std::get<0>(GetParam()));
    const Scheme scheme = std::get<1>(GetParam());
    const bool tilt = scheme == Scheme::Tilt;
    ASSERT_LT(at, Levels().size());
    const LevelInfo& level = Levels()[at];
    const bool last = at + 1 == Levels().size();
    // Completing level 4 for the first time opens the second chapter: Next
    // then shows it in the menu's level selector instead of flying on.
    const bool opensChapter = level.index == 4;
    // Every level but a timed-balloon one pays its reward; there the balloons
    // taken before the countdown ends have paid 500 each.
    const int coins = level.reward;

    ScratchDir scratch("e2e-level" + std::to_string(level.index) + (tilt ? "-tilt" : "-stick"));
    ASSERT_FALSE(scratch.path().empty()) << "no scratch folder";
    const fs::path& dir = scratch.path();
    std::ofstream script(dir / "level.txt");
    script << "# The menu's hand-over: the chosen level, its unlock and the garage's price list.\n"
           << "set-pref int CurrentLevel " << level.index << "\n"
           << "set-pref int Unlocked_Levels " << level.index + 1 << "\n"
           << "# The scheme chosen at an earlier flight.\n"
           << "set-pref int ControllerType " << static_cast<int>(scheme) << "\n";
    for (int plane = 0; plane < 5; ++plane) script << "set-pref int PLANE_COST" << plane << " " << 100000 << "\n";
    // The lake is for the seaplane, aeroplane 1; every other level is flown with the first.
    // (The menu, which the run starts in, shows the last aeroplane: the choice is written here.)
    script << "set-pref int CurrentPlane " << (level.onWater ? 1 : 0) << "\n";
    script << "load-scene 1\n"
           << "wait 4.5\n"
           << "click ObjDialoguebg/Panel/OK\n"
           << (tilt ? "expect active MobileControls/TiltControls\nexpect inactive MobileControls/Stick\n"
                    : "expect active MobileControls/Stick\nexpect inactive MobileControls/TiltControls\n")
           << "autopilot on\n";
    if (level.landing && !tilt)
        // The touchdown starts the completion, which hides the stick at once;
        // the reward and the fireworks follow 5 s later, under the follow camera.
        // (The stick blinks off and on once, 1 s after OK, as the scheme is applied.)
        script << "wait 1.5\n"
               << "until inactive MobileControls/Stick timeout 400\n"
               << "expect inactive LevelFailedbg\n"
               << "wait 4.8\n"
               << "expect inactive FireWorks\n"
               << "expect inactive LevelCompbg\n"
               << "wait 0.4\n"
               << "expect active FireWorks\n"
               << "expect active CameratargetScript\n";
    script << "until active LevelCompbg timeout 400\n";
    if (level.landing) script << "expect active CameratargetScript\n";
    if (level.onWater) script << "expect inactive LevelFailedbg\n";
    script << "wait 5\n"
           << "expect pref Unlocked_Levels = " << level.index + 2 << "\n"
           << "expect pref WIN_REWARD_MULTIPLIER = 0\n";
    if (!level.timedBalloons)
        script << "expect pref Coins = " << coins << "\n"
               << "expect text LevelCompbg/Panel/CoinsRow/Coins = " << coins << "\n";
    script
           << "click LevelCompbg/Panel/Next\n"
           << "until scene " << (last || opensChapter ? 0 : 1) << " timeout 5\n";
    if (opensChapter)
        // The menu has shown the chapter effect on the second chapter's levels.
        script << "expect pref CHAPTER_UNLOCK_EFFECT = 2\n"
               << "expect active chapterUnlockEffect\n"
               << "expect active LevelSelectorBg/Mode2\n"
               << "expect pref COMING_FROM_GAMEPLAY = 1\n"
               << "expect pref CurrentLevel = " << level.index << "\n";
    else if (!last)
        script << "expect pref CurrentLevel = " << level.index + 1 << "\n";
    script << "expect timescale = 1\n";
    script.close();

    const ProgramRun run =
        ProgramRun::Of("--headless --seed 7 --data-dir " + (dir / "data").string() + " --script " + (dir / "level.txt").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    if (level.timedBalloons) {
        // The saved coins are the balloons' money: 500 for each one taken.
        PlayerPrefs::Open(dir / "data");
        const int saved = PlayerPrefs::GetInt("Coins", -1);
        PlayerPrefs::Close();
        EXPECT_GT(saved, 0);
        EXPECT_LE(saved, 500 * level.balloons);
        EXPECT_EQ(saved % 500, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEndToEnd,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(Levels().size())),
                                            ::testing::Values(Scheme::Stick)),
                         [](const ::testing::TestParamInfo<std::tuple<int, Scheme>>& info) {
                             return "Level" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == Scheme::Tilt ? "Tilt" : "Stick");
                         });
