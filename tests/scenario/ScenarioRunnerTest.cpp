/*
 * Runs short scripts against a small fixture app and checks the outcome, the game state and the
 * text or events they leave behind. Start brings up the app and Run plays a script on it, giving
 * back ok and, on failure, a message that begins with the script's name and line. One runner keeps
 * its state between calls to Run, including the frame count and which sounds a check has used up.
 * Time is simulated at 60 frames a second, so waits are checked as frame counts. Tests that start
 * several times drop the runner and then the app first.
 */
#include <gtest/gtest.h>

#include "app/pilot/NullAutopilot.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/scenario/RunMonitor.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/WallClock.h"
#include "tests/support/AppTestFixture.h"
#include "tests/scenario/DelayedActivator.h"
#include "tests/scenario/InputProbe.h"
#include "tests/scenario/StarAwarder.h"
#include "tests/scenario/TestSoundManager.h"

namespace {

class ScenarioRunnerTest : public AppTestFixture {
protected:
    // Panel/OK also opens the dialogue, as a menu button of the game would.
    void OkOpensDialog() {
        // The listener keeps its own copy of the Ref, as the local one is gone by the time the
        // button is pressed.
        Ref<GameObject> dialog(Object("Canvas/Dialog"));
        Object("Canvas/Panel/OK")->GetComponent<Button>()->listeners.push_back([dialog] { dialog->SetActive(true); });
    }

    // A sound manager whose click and menu music are the fixture's Speaker.
    void AddSoundManager() {
        // Both fields point to one source, so a single play satisfies `sound ButtonClick` and
        // `playing MainMenu` alike. The other sounds of the manager are left unset here. Call this
        // after Start, as it needs the scene's Speaker and the runner.
        auto* speaker = Object("Speaker")->GetComponent<AudioSource>();
        auto* manager = GameObject::Create("Sounds")->AddComponent<TestSoundManager>();
        manager->buttonClick = speaker;
        manager->mainMenu = speaker;
        runner->SetSoundManagerType("TestSoundManager");
    }
};

// Goes once through the common commands, with the checks before and after the click showing that
// OK changed the Dialog. The child Dialog/OK follows its parent: it is inactive until the Dialog
// is opened.
TEST_F(ScenarioRunnerTest, APassingScriptDrivesTheGame) {
    Start();
    OkOpensDialog();
    ScenarioRunner::Outcome o = Run(R"(# the fixture menu, as a player meets it
expect scene 0
expect text Label = Ready
expect inactive Dialog
expect inactive Dialog/OK
click Panel/OK
expect active Dialog
expect active Dialog/OK
expect field Cube Transform.position = 1,2.5,-3
expect field Speaker AudioSource.volume = 0.5
expect field Locked Button.interactable = false
expect field Speaker AudioSource.enabled = true
set-pref int Coins 30
expect pref Coins = 30
set-pref float Volume 0.25
expect pref Volume = 0.25
set-pref string Pilot Ada Lovelace
expect pref Pilot = Ada Lovelace
delete-pref Pilot
expect timescale = 1
wait 0.5
frames 3
load-scene 1
expect scene 1
expect active Marker
)");
    ASSERT_TRUE(o.ok) << o.message;
    // `wait 0.5` takes 30 frames and `frames 3` adds 3. The click, the preference commands and the
    // scene load add none.
    EXPECT_EQ(runner->framesRun(), 33);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 30);
    EXPECT_FALSE(PlayerPrefs::HasKey("Pilot"));
    EXPECT_EQ(Runtime::Current().activeScene().buildIndex, 1);
}

TEST_F(ScenarioRunnerTest, AdvanceClockMovesTheWallClockAndNoFrameRuns) {
    Start();
    // The clock is pinned first so that the result is exact: 10:00 plus 24 hours less half an hour
    // is 9:30 the next day.
    WallClock::Fix(*WallClock::ParseIso8601("2024-05-02T10:00:00Z"));
    const double gameTime = Time::timeAsDouble();
    ScenarioRunner::Outcome o = Run("advance-clock 24\nadvance-clock -0.5\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(WallClock::NowUtcTicks(), *WallClock::ParseIso8601("2024-05-03T09:30:00Z"));
    EXPECT_EQ(runner->framesRun(), 0);
    EXPECT_EQ(Time::timeAsDouble(), gameTime);
    // The fixed time is static state that would outlast this test, so it is given back at the end.
    WallClock::Release();
}

TEST_F(ScenarioRunnerTest, PrintWritesAFieldsValueAndFailsWhereThereIsNone) {
    Start();
    ScenarioRunner::Outcome o = Run("print Cube Transform.position\nprint Speaker AudioSource.volume\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_NE(out.str().find("script: Transform.position of 'Cube' is 1,2.5,-3\n"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("AudioSource.volume of 'Speaker' is 0.5"), std::string::npos) << out.str();
    // A missing object and a missing field both fail the command; neither is printed as an empty
    // value.
    for (const char* line : {"print Nothing Transform.position", "print Cube Transform.colour"}) {
        ScenarioRunner::Outcome bad = Run(line);
        EXPECT_FALSE(bad.ok) << line;
    }
}

TEST_F(ScenarioRunnerTest, AFailedExpectNamesTheLineAndWhatWasFound) {
    struct Case {
        const char* line;
        const char* found;
    };
    const Case cases[] = {
        {"expect text Label = Go", "'Canvas/Panel/Label' shows 'Ready'"},
        {"expect pref Coins = 5", "preference 'Coins' holds int 4"},
        {"expect pref Gems = 5", "no preference 'Gems'"},
        {"expect field Cube Transform.position = 0,0,0", "Transform.position of 'Cube' is 1,2.5,-3"},
        {"expect scene 1", "the active scene is 0"},
        {"expect active Dialog", "'Canvas/Dialog' is inactive"},
        {"expect active Dialog/OK", "'Canvas/Dialog/OK' is inactive because 'Canvas/Dialog' is inactive"},
        {"expect inactive Label", "'Canvas/Panel/Label' is active"},
        {"expect timescale = 0.5", "timescale 1"},
        {"expect text Cube = x", "'Cube' has no text"},
        {"expect field Cube Canvas.sortingOrder = 1", "'Cube' has no Canvas (components: Transform)"},
        {"expect field Cube Transform.weight = 1", "Transform has no field 'weight' (fields: position,"},
        {"expect field Cube Nonsense.x = 1", "no component type 'Nonsense' is registered"},
        {"expect active Nowhere", "no object 'Nowhere'"},
    };
    for (const Case& c : cases) {
        Start();
        const std::string script =
            "set-pref int Coins 4\n# a comment\n" + std::string(c.line) + "\nset-pref int Coins 9\n";
        ScenarioRunner::Outcome o = Run(script);
        EXPECT_FALSE(o.ok) << c.line;
        // rfind with position 0 can match at the start alone, so this requires the message to
        // begin with the script name, the line number and the command.
        EXPECT_EQ(o.message.rfind("script.txt:3: " + std::string(c.line) + ": ", 0), 0u) << o.message;
        EXPECT_NE(o.message.find(c.found), std::string::npos) << c.line << " -> " << o.message;
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 4) << "the run goes on after a failure: " << c.line;
        // The next case starts a fresh app, so this one is taken down here, the runner before the
        // app.
        runner.reset();
        app.reset();
    }
}

TEST_F(ScenarioRunnerTest, UntilWaitsFrameByFrameAndTimesOut) {
    Start();
    auto* activator = Object("Cube")->AddComponent<DelayedActivator>();
    activator->target = Object("Canvas/Dialog");
    activator->delay = 1.5f;

    // Met after 1.5 s of the 3 allowed: the wait ends in that frame, not at the timeout.
    ScenarioRunner::Outcome o = Run("until active Dialog/OK timeout 3\n");
    ASSERT_TRUE(o.ok) << o.message;
    // 1.5 s at 60 frames a second is 90 frames. One frame either way is allowed, as the coroutine
    // wakes on a frame boundary.
    EXPECT_NEAR(runner->framesRun(), 90, 1);

    // framesRun goes on counting across calls to Run, so the second script is measured as a
    // difference.
    const int before = runner->framesRun();
    o = Run("wait 0\nuntil inactive Dialog timeout 2\n");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.rfind("script.txt:2: until inactive Dialog timeout 2: timed out after 2 s: ", 0), 0u)
        << o.message;
    EXPECT_NE(o.message.find("'Canvas/Dialog' is active"), std::string::npos) << o.message;
    EXPECT_EQ(runner->framesRun() - before, 120) << "a timeout of 2 s is 120 frames of simulated time";
}

TEST_F(ScenarioRunnerTest, UntilEitherConditionEndsAtTheFirstThatHolds) {
    Start();
    auto* activator = Object("Cube")->AddComponent<DelayedActivator>();
    activator->target = Object("Canvas/Dialog");
    activator->delay = 1.0f;
    ScenarioRunner::Outcome o = Run("until scene 1 or active Dialog timeout 3\n");
    ASSERT_TRUE(o.ok) << o.message;
    // Scene 1 is never loaded, so the second part ends the wait, after the activator's 1 s or
    // about 60 frames.
    EXPECT_NEAR(runner->framesRun(), 60, 1);

    // A timeout says what each part found.
    o = Run("until scene 1 or inactive Dialog timeout 0.5\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("the active scene is 0"), std::string::npos) << o.message;
    EXPECT_NE(o.message.find("'Canvas/Dialog' is active"), std::string::npos) << o.message;
    // A part that cannot be checked fails the whole, though another part might hold later.
    o = Run("expect scene 1 or text Cube = x\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("'Cube' has no text"), std::string::npos) << o.message;
}

TEST_F(ScenarioRunnerTest, WaitForGoesOnAfterItsTimeout) {
    Start();
    auto* activator = Object("Cube")->AddComponent<DelayedActivator>();
    activator->target = Object("Canvas/Dialog");
    activator->delay = 1.0f;
    // The Dialog opens after 1 s. The first wait gives up at 0.5 s and the script carries on,
    // which `expect inactive` confirms; the second wait then sees it open well within its 3 s.
    ScenarioRunner::Outcome o = Run("wait-for active Dialog timeout 0.5\nexpect inactive Dialog\n"
                                    "wait-for active Dialog timeout 3\nexpect active Dialog\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_NEAR(runner->framesRun(), 60, 1) << "30 frames to the timeout, then 30 more until it holds";
    // The timeout is what wait-for forgives. A condition that makes no sense for the object is
    // still a failure.
    o = Run("wait-for text Cube = x timeout 1\n");
    EXPECT_FALSE(o.ok) << "a condition that cannot be checked still fails";
}

TEST_F(ScenarioRunnerTest, IfRunsTheBranchWhoseConditionHoldsNow) {
    struct Case {
        const char* before;  // run first
        int coins;           // what the branches leave in Coins
    };
    // The outer if takes its else when the Dialog is inactive; nested blocks choose again.
    const char* script = R"(if active Dialog
  set-pref int Coins 1
  if pref Coins = 2 or scene 0
    set-pref int Coins 2
  else
    set-pref int Coins 3
  end
else
  if scene 1
    set-pref int Coins 4
  end
  frames 1
end
)";
    // With the Dialog closed, the outer else runs: scene 1 does not hold, so Coins stays 0 and
    // `frames 1` gives one frame. After the click, Coins becomes 1, then `scene 0` satisfies the
    // inner condition though Coins is not 2, and Coins ends at 2 with no frame run.
    const Case cases[] = {{"frames 0", 0}, {"click Panel/OK", 2}};
    for (const Case& c : cases) {
        Start();
        OkOpensDialog();
        PlayerPrefs::SetInt("Coins", 0);
        ScenarioRunner::Outcome o = Run(std::string(c.before) + "\n" + script);
        ASSERT_TRUE(o.ok) << c.before << ": " << o.message;
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.coins) << c.before;
        // The frame count tells the branches apart as well: one frame from the else branch, none
        // from the other, since testing a condition takes no frame.
        EXPECT_EQ(runner->framesRun(), c.coins == 0 ? 1 : 0) << c.before;
        runner.reset();
        app.reset();
    }
    Start();
    // The block is empty, so the failure can come from nothing but the condition: one that cannot
    // be checked is an error, not a false that skips to end.
    ScenarioRunner::Outcome o = Run("wait 0\nif text Cube = x\nend\n");
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.message.rfind("script.txt:2: if text Cube = x: 'Cube' has no text", 0), 0u) << o.message;
}

TEST_F(ScenarioRunnerTest, MemoryWritesTheProcesssFigures) {
    Start();
    // The words after `memory` are a label that is printed in front of the figures, so that
    // several readings in one run can be told apart.
    ScenarioRunner::Outcome o = Run("memory after start\n");
    ASSERT_TRUE(o.ok) << o.message;
    const std::string text = out.str();
    const auto at = text.find("script: memory after start: heap ");
    ASSERT_NE(at, std::string::npos) << text;
    // Some heap is in use, and /proc is there on Linux.
    EXPECT_NE(text.find("heap 0 bytes", at), at + 27) << text;
    EXPECT_NE(text.find(" KiB, peak ", at), std::string::npos) << text;
}

// The record of plays is a ring: past its size the oldest go, in order, and
// the numbering carries on across the wrap.
TEST_F(ScenarioRunnerTest, TheRecordOfPlaysKeepsTheLatestInOrder) {
    Start();
    RunMonitor& monitor = app->monitor();
    // Plays dropped plus plays kept is the number of plays recorded so far. It may not start at 0,
    // so it is taken as the base for the numbering below.
    const std::size_t before = monitor.playsDropped() + monitor.playCount();
    // Six more than the ring can hold, so it is sure to wrap.
    const std::size_t told = RunMonitor::kPlaysKept + 6;
    for (std::size_t i = 0; i < told; ++i) {
        monitor.SoundPlayed("clip" + std::to_string(i), "source" + std::to_string(i), 1.0f, false);
        // Plays are handed over in batches of 300, with a last Poll after the loop for the
        // remainder, so the wrap is tested with batches and not one play at a time.
        if (i % 300 == 299) monitor.Poll();
    }
    monitor.Poll();
    ASSERT_EQ(monitor.playCount(), RunMonitor::kPlaysKept);
    EXPECT_EQ(monitor.playsDropped() + monitor.playCount(), before + told);
    for (std::size_t k = 0; k < monitor.playCount(); ++k) {
        // Once the ring is full, playsDropped is before + 6. The oldest play kept, k = 0, is
        // therefore number 6 and must be "clip6"; the numbers then rise by one up to the last play
        // told.
        const std::size_t number = monitor.playsDropped() + k - before;  // the play's place among those told
        ASSERT_EQ(monitor.play(k).clip, "clip" + std::to_string(number)) << k;
        ASSERT_EQ(monitor.play(k).source, "source" + std::to_string(number)) << k;
    }
}

// Hours of headless play: the record of sounds heard stays bounded, and a
// sound condition still hears the latest play.
TEST_F(ScenarioRunnerTest, ALongRunKeepsABoundedRecordOfSounds) {
    Start();
    AddSoundManager();
    auto* speaker = Object("Speaker")->GetComponent<AudioSource>();
    // Scene 0 holds, so this passes whether or not a sound was heard. It puts the sound condition
    // to use before the long run starts.
    ASSERT_TRUE(Run("expect sound ButtonClick or scene 0\n").ok);
    for (int i = 0; i < 20000; ++i) {
        speaker->Play();
        speaker->Stop();
        // Polling every 100 plays stands in for the frames of a real run, in which the monitor
        // gets to read the plays as they come.
        if (i % 100 == 99) app->monitor().Poll();
    }
    const NullAudioBackend* recorder = AudioSystem::Current()->nullBackend();
    EXPECT_LE(recorder->events().size(), NullAudioBackend::kEventsKept);
    EXPECT_LE(app->monitor().playCount(), RunMonitor::kPlaysKept);
    ScenarioRunner::Outcome o = Run("expect sound ButtonClick\n");
    EXPECT_TRUE(o.ok) << o.message;
    // The check before this one used up every earlier play, not just the latest, so none of the
    // 20000 is left to satisfy this one.
    o = Run("expect sound ButtonClick\n");
    EXPECT_FALSE(o.ok) << "one play is heard once";
    speaker->Play();
    // The frame lets the monitor take in the new play before the condition looks for it.
    o = Run("frames 1\nexpect sound ButtonClick\n");
    EXPECT_TRUE(o.ok) << o.message;
}

TEST_F(ScenarioRunnerTest, UntilKeepsWaitingForAnObjectThatDoesNotExistYet) {
    Start();
    // A missing object may still be created, so `until` treats it as not yet true and uses its
    // full 0.5 s, which is 30 frames. Compare an object without text, which fails at once.
    ScenarioRunner::Outcome o = Run("until active Later timeout 0.5\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("no object 'Later'"), std::string::npos) << o.message;
    EXPECT_EQ(runner->framesRun(), 30);
}

TEST_F(ScenarioRunnerTest, ClicksOnlyWhatAPlayerCouldClick) {
    struct Case {
        const char* line;
        const char* says;
    };
    const Case cases[] = {
        {"click Dialog/OK", "cannot click: 'Canvas/Dialog/OK' is inactive because 'Canvas/Dialog' is inactive"},
        {"click Dialog", "cannot click: 'Canvas/Dialog' is inactive"},
        {"click Locked", "cannot click: 'Canvas/Panel/Locked' is not interactable"},
        {"click OK", "'OK' is ambiguous: 2 objects match: 'Canvas/Panel/OK', 'Canvas/Dialog/OK'"},
        {"click Cancel", "no object 'Cancel' in the loaded scenes"},
        {"click Cube", "cannot click: 'Cube' has no RectTransform"},
        {"click Label", "the click on 'Canvas/Panel/Label' reached no handler"},
    };
    // One app serves all the cases, since a refused click should leave nothing changed for the
    // next one.
    Start();
    for (const Case& c : cases) {
        ScenarioRunner::Outcome o = Run("wait 0\n" + std::string(c.line) + "\n");
        EXPECT_FALSE(o.ok) << c.line;
        EXPECT_EQ(o.message.rfind("script.txt:2: " + std::string(c.line) + ": ", 0), 0u) << o.message;
        EXPECT_NE(o.message.find(c.says), std::string::npos) << c.line << " -> " << o.message;
    }
}

// The scene's own binding on OK plays the Speaker, with no listener added by the test. The calls
// to Run share one runner, so what the first script checked still counts in the later ones.
TEST_F(ScenarioRunnerTest, ASceneBindingRunsOnClickAndItsSoundIsHeard) {
    Start();
    AddSoundManager();
    ScenarioRunner::Outcome o = Run(R"(click Panel/OK
expect sound ButtonClick
expect playing MainMenu
wait 0.2
)");
    ASSERT_TRUE(o.ok) << o.message;

    // "Since the last check": the play above was used up by that check.
    o = Run("expect sound ButtonClick\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("no play from 'Speaker' since the last check"), std::string::npos) << o.message;

    // The clip is 0.1 s long: it ended during the wait.
    o = Run("expect playing MainMenu\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("'Speaker' is not playing"), std::string::npos) << o.message;

    // AddSoundManager leaves whooshSound unset. The message must name that field, so that an unset
    // sound is not mistaken for one that was not played.
    o = Run("until sound Whoosh timeout 0.1\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("TestSoundManager.whooshSound is empty"), std::string::npos) << o.message;
}

TEST_F(ScenarioRunnerTest, SoundConditionsSayWhenThereIsNoManager) {
    Start();
    // The first run has no manager type to look for and the second has a type but no such object
    // in the scene. Both fail, and the second message names the type.
    ScenarioRunner::Outcome o = Run("until sound ButtonClick timeout 0\n");
    EXPECT_FALSE(o.ok);
    runner->SetSoundManagerType("TestSoundManager");
    o = Run("until sound ButtonClick timeout 0\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("no TestSoundManager in the loaded scenes"), std::string::npos) << o.message;
}

TEST_F(ScenarioRunnerTest, InputCommandsReachGameCode) {
    Start();
    // The probe sits on the button that is dragged below, because drag events go to the object
    // under the finger.
    auto* probe = Object("Canvas/Panel/OK")->AddComponent<InputProbe>();

    // Two frames are run so that the release is seen too: the key is down in the first frame and
    // up in the second, which leaves both counters at 1.
    ScenarioRunner::Outcome o = Run("key Escape\nframes 2\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(probe->escapeDowns, 1);
    EXPECT_EQ(probe->framesEscapeHeld, 1) << "down one frame, up the next";

    o = Run("tilt 1 0 -0.5\nframes 1\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_FLOAT_EQ(Input::acceleration().x, 1);
    EXPECT_FLOAT_EQ(Input::acceleration().z, -0.5f);

    // The deltas received are added up, so the test holds however many frames the movement is
    // spread over. Y keeps its sign: -25 arrives as -25.
    o = Run("drag Panel/OK 60 -25\nframes 5\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(probe->dragBegins, 1);
    EXPECT_FLOAT_EQ(probe->dragged.x, 60);
    EXPECT_FLOAT_EQ(probe->dragged.y, -25);
    EXPECT_EQ(probe->dragEnds, 0) << "a drag holds until released";
    ASSERT_GE(Input::touchCount(), 1);

    o = Run("release\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_EQ(probe->dragEnds, 1);

    // The finger was lifted by the release before, so a second one has nothing to let go and fails
    // instead of being ignored.
    o = Run("release\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("nothing is held"), std::string::npos) << o.message;
}

TEST_F(ScenarioRunnerTest, WithoutAnAutopilotOrARendererItWarnsAndCarriesOn) {
    Start();
    // This autopilot does no driving, and the fixture has no renderer for a screenshot. Both
    // commands must leave the run ok, so a script written for a full build can also run headless.
    app->SetAutopilot(std::make_unique<NullAutopilot>());
    ScenarioRunner::Outcome o = Run("autopilot on\nscreenshot shot.png\nwait 0.1\nautopilot off\n");
    ASSERT_TRUE(o.ok) << o.message;
    EXPECT_NE(out.str().find("No autopilot exists yet"), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists("shot.png"));
    bool warned = false;
    // Other warnings may be present, so it is enough that one of them tells of the skipped
    // screenshot.
    for (const auto& w : warnings) warned |= w.find("screenshot shot.png skipped") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(ScenarioRunnerTest, CrashingNeedsAPilotThatCanCrash) {
    Start();
    app->SetAutopilot(std::make_unique<NullAutopilot>());
    // Unlike `autopilot on`, which carries on without a real pilot, `crash` fails: the rest of a
    // script would make no sense without the crash.
    ScenarioRunner::Outcome o = Run("wait 0.1\ncrash\nwait 0.1\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find(":2: crash: no autopilot to crash with"), std::string::npos) << o.message;
}

TEST_F(ScenarioRunnerTest, LoadingASceneOutsideTheBuildListFails) {
    Start();
    // The fixture has scenes 0 and 1, so 2 is the first index past the end.
    ScenarioRunner::Outcome o = Run("load-scene 2\n");
    EXPECT_FALSE(o.ok);
    EXPECT_NE(o.message.find("no scene with build index 2 (the build list has 2)"), std::string::npos) << o.message;
}

// Every line of a JSON lines file; a line that is not JSON fails the test.
std::vector<nlohmann::json> ReadEvents(const std::string& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> events;
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a bad line gives a discarded value. The check can then show
        // the line's text, and reading goes on to the next.
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        events.push_back(j);
    }
    return events;
}

TEST_F(ScenarioRunnerTest, TheEventFileHasOneLinePerThingThatHappened) {
    const std::string file = (dir / "events.jsonl").string();
    Start(0, file);
    ScenarioRunner::Outcome o = Run("click Panel/OK\nset-pref int Coins 3\ndelete-pref Coins\nload-scene 1\n");
    ASSERT_TRUE(o.ok) << o.message;

    // The app is still running while the file is read, so each event has to be in the file by the
    // time its command is done.
    const std::vector<nlohmann::json> events = ReadEvents(file);
    // Four commands give six events: starting writes the first scene event, and the click on OK
    // also sets off a sound. The click comes before the sound it causes.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0]["event"], "scene");
    EXPECT_EQ(events[0]["index"], 0);
    EXPECT_EQ(events[1]["event"], "click");
    EXPECT_EQ(events[1]["path"], "Canvas/Panel/OK");
    EXPECT_EQ(events[2]["event"], "sound");
    EXPECT_EQ(events[2]["clip"], "sounds/beep.wav");
    EXPECT_EQ(events[2]["source"], "Speaker");
    EXPECT_EQ(events[3]["event"], "pref");
    EXPECT_EQ(events[3]["value"], 3);
    EXPECT_EQ(events[3]["type"], "int");
    EXPECT_EQ(events[4]["deleted"], true);
    EXPECT_EQ(events[5]["event"], "scene");
    EXPECT_EQ(events[5]["index"], 1);
    for (const auto& e : events) EXPECT_TRUE(e.contains("frame") && e.contains("time")) << e.dump();
}

// Presses the same button once by script command and once by simulated touch. The log must come
// out the same, with no second click entry from the runner for its own command.
TEST_F(ScenarioRunnerTest, ClicksAndTheGamesOwnPrefWritesAreLoggedOnceWhoeverClicks) {
    struct Case {
        const char* name;
        std::function<void()> click;
    };
    const Case cases[] = {
        {"script", [this] { ASSERT_TRUE(Run("click Panel/OK\n").ok); }},
        {"mouse",
         [this] {
             // The mouse is finger 0, as in a window; the event system takes it from Input each frame.
             const Vector2 centre = Object("Canvas/Panel/OK")->GetComponent<RectTransform>()->ScreenPoint({0.5f, 0.5f});
             // Press and release are in separate steps, so that the event system sees the finger
             // down in one frame and up in a later one.
             Input::SimulateTouchBegin(0, centre);
             ASSERT_TRUE(app->Step());
             Input::SimulateTouchEnd(0, centre);
             ASSERT_TRUE(app->Step());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, so the events counted below come from one click.
        const std::string file = (dir / (std::string(c.name) + ".jsonl")).string();
        Start(0, file);
        // The button plays its sound, then saves the stars through the game's own code.
        GameObject* ok = Object("Canvas/Panel/OK");
        ok->AddComponent<StarAwarder>();
        ButtonBinding award;
        award.target = ok;
        award.component = "StarAwarder";
        award.op = "Award";
        award.arg = {int32_t{3}};
        // Added behind the scene's own binding. Bindings run in list order, which is why the sound
        // is expected before the pref.
        ok->GetComponent<Button>()->onClick.push_back(award);

        c.click();
        ASSERT_EQ(PlayerPrefs::GetInt("Stars"), 3);
        // One more frame gives a late or repeated entry the chance to reach the file before it is
        // counted.
        ASSERT_TRUE(Run("frames 1\n").ok);

        const std::vector<nlohmann::json> events = ReadEvents(file);
        std::vector<std::string> kinds;
        for (const auto& e : events) kinds.push_back(e.value("event", ""));
        // The whole list is compared, so an extra entry of any kind fails as well as a missing
        // one.
        ASSERT_EQ(kinds, (std::vector<std::string>{"scene", "click", "sound", "pref"}));
        EXPECT_EQ(events[1]["path"], "Canvas/Panel/OK");
        EXPECT_EQ(events[3]["key"], "Stars");
        EXPECT_EQ(events[3]["type"], "int");
        EXPECT_EQ(events[3]["value"], 3);
        EXPECT_EQ(events[3]["frame"], events[1]["frame"]) << "written by the click's own operation";
        runner.reset();
        app.reset();
    }
}

TEST_F(ScenarioRunnerTest, NothingIsLoggedOnceTheAppIsGone) {
    const std::string file = (dir / "events.jsonl").string();
    Start(0, file);
    ASSERT_TRUE(Run("set-pref int Coins 3\n").ok);
    // The writes and the press below come after the app is gone. An observer left registered would
    // then add lines to the file or use a dead object.
    runner.reset();
    app.reset();
    // The store and the buttons outlive the app; their observers must not.
    PlayerPrefs::SetInt("Coins", 4);
    PlayerPrefs::DeleteAll();
    {
        // The old runtime went with the app, so the button needs a new one to live in. Press must
        // still work with no one watching.
        Runtime rt;
        Button* button = nullptr;
        rt.BuildScene("after", [&] { button = GameObject::Create("B")->AddComponent<Button>(); });
        EXPECT_TRUE(button->Press());
    }
    const std::vector<nlohmann::json> events = ReadEvents(file);
    // The two events are the scene from the start and the write of 3. The later write of 4, the
    // deletion and the press have added nothing.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["value"], 3);
}

}  // namespace
