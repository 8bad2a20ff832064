/*
 * Turns the parsed options into one run of the game and the exit code for it. The prover and the
 * replay branch off first and do their own setup; the other modes share one configuration, start a
 * GameApp and then run a script, the demo or plain frames. Refusals that need no running game come
 * before the GameApp is built. The signal handler only raises a flag, which the frame loops here
 * poll between frames. A tape is written by a listener while the run goes on, and its success is
 * folded into the exit code at the end.
 */
#include "app/AppMain.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <thread>

#include "app/AppOptions.h"
#include "app/DemoFlight.h"
#include "app/prove/LevelProver.h"
#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "app/tape/FlightTape.h"
#include "app/tape/TapeFile.h"
#include "app/tape/TapePlayer.h"
#include "app/tape/TapeRecorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/WallClock.h"
#include "game/services/AdFill.h"

namespace {
// A signal handler may portably write little more than a volatile sig_atomic_t, so it sets this
// and returns. The loops of RunFrames and RunReplay read it before each frame, so a frame in
// progress is completed first.
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }
}  // namespace

int AppMain::Run(const AppOptions& options, const std::string& builtInContentDir, std::ostream& out,
                 std::ostream& err) {
    // The prover gets only its own options: what was given before the subcommand, such as a seed,
    // does not reach it.
    if (options.prove) return LevelProver::Run(options.proveOptions, builtInContentDir, out, err);
    if (!options.replay.empty()) return RunReplay(options, builtInContentDir, out, err);
    // The demo switches headless on by itself, so the message has to name --demo as well, or
    // leaving out --headless would not help.
    if (!options.screenshot.empty() && options.headless) {
        err << "propwash: --screenshot needs a window: leave out --headless" << (options.demo ? " and --demo" : "")
            << " (use xvfb-run where there is no display)\n";
        return 2;
    }
    ScenarioScript script;
    // Loaded before the GameApp exists, so a refused script ends with code 2 and no game started.
    if (!options.script.empty()) {
        std::string error;
        if (!ScenarioScript::Load(options.script, script, error)) {
            err << "propwash: " << error << "\n";
            return 2;
        }
    }

    GameApp::Config config;
    config.window = !options.headless;
    // A script gets the manual clock even in a window, so its frames advance by the step passed in
    // and not by how long drawing took.
    config.manualClock = options.headless || !options.script.empty();
    config.contentDir = options.contentDir.empty() ? builtInContentDir : options.contentDir;
    // Existing saved progress lives in the folder these two names give.
    config.dataDir = options.dataDir.empty() ? PlayerPrefs::DefaultDataDir("Velkor", "Propwash").string() : options.dataDir;
    config.windowOptions.title = "Propwash";
    config.scene = options.demo ? -1 : options.scene;  // the demo picks the gameplay scene itself
    config.seed = options.seed;
    config.eventsFile = options.events;
    // The option is in milliseconds, the config in seconds: 250 becomes 0.25.
    config.prefEventPause = options.prefEventPause / 1000.0;
    // The command line admits only fill, none and slow; a name that AdFillFromName does not know
    // falls back to Fill.
    config.ads = AdFillFromName(options.ads).value_or(AdFill::Fill);
    // Fixed before the GameApp is built, so start-up code that reads the wall clock already gets
    // this moment.
    if (options.now) WallClock::Fix(*options.now);
    config.out = &out;

    GameApp app(config);
    std::string error;
    if (!app.Start(error)) {
        err << "propwash: " << error << "\n";
        return 1;
    }
    // Prints the app's seed and not the option's, which is empty without --seed. The printed
    // number can be given to --seed to repeat a run.
    out << "propwash: " << (app.hasWindow() ? "window" : "headless") << ", seed " << app.seed() << ", content "
        << config.contentDir << ", data " << *config.dataDir << "\n";
    if (options.autopilot) app.EngageAutopilot(true);

    // The run's first flight goes on tape; a later one is left off, and said so.
    bool taped = false, tapeFailed = false;
    // The listener holds references to locals of this method, so it must be gone before they are;
    // ClearListeners below sees to that.
    if (!options.record.empty() && app.recorder()) {
        app.recorder()->OnEnd([&](const FlightTape& tape) {
            if (taped) {
                out << "propwash: a later flight (level " << tape.level << ") is not taped: --record keeps the first\n";
                return;
            }
            // Set before the save, so a failed write uses up the one taping too: the next flight
            // is not written in its place, and tapeFailed carries the failure to the exit code.
            taped = true;
            std::string why;
            if (!TapeFile::Save(tape, options.record, why)) {
                err << "propwash: the flight tape was not written: " << why << "\n";
                tapeFailed = true;
                return;
            }
            out << "propwash: flight tape written to " << options.record << ": " << Summary(tape) << "\n";
        });
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int code = 0;
    if (!options.script.empty()) {
        code = RunScript(app, script, options, out, err);
        // Kept apart from the run so the script's own error stays the message.
        if (code == 0) code = TakeScreenshot(app, options, out, err);
    } else if (options.demo) {
        // --frames and --seconds exclude each other, so at most one of these replaces the default.
        // At 60 frames a second, --frames 600 becomes 10 seconds.
        double seconds = DemoFlight::kDefaultSeconds;
        if (options.seconds) seconds = *options.seconds;
        if (options.frames) seconds = static_cast<double>(*options.frames) * GameApp::kFrameSeconds;
        code = DemoFlight(app, out).Run(seconds);
    } else {
        // A run that went well is followed by the screenshot while the app still holds its last
        // frame. The demo has no such step, because a screenshot without a window was refused
        // above.
        code = RunFrames(app, options, out);
        if (code == 0) code = TakeScreenshot(app, options, out, err);
    }
    if (options.record.empty() || !app.recorder()) return code;
    // Stopped while the listener is still attached and before `taped` is read, so a flight that
    // ends here can still be written.
    app.recorder()->Stop();
    // The app was declared before `taped` and `tapeFailed` and so is destroyed after them; a
    // listener left in place could touch dead variables.
    app.recorder()->ClearListeners();
    if (!taped) {
        err << "propwash: no flight to tape: no level was started, so nothing was written to " << options.record
            << "\n";
        tapeFailed = true;
    }
    // A failed run keeps its own code; a tape failure only turns a 0 into a 1.
    return code == 0 && tapeFailed ? 1 : code;
}

// Builds the line in three pieces. A tape of 1500 steps of 0.02 s reads as 30.00 simulated s, and
// a file of 20000 bytes then as 40000 bytes a simulated minute.
std::string AppMain::Summary(const FlightTape& tape) {
    const double seconds = tape.stepCount * static_cast<double>(tape.stepSeconds);
    const TapeFile::Sizes sizes = TapeFile::Measure(tape);
    char buf[256];
    std::snprintf(buf, sizeof buf, "level %d, aeroplane %d, seed %u, %.2f simulated s, ", tape.level, tape.plane,
                  tape.seed, seconds);
    // Copied out of the buffer, because the next snprintf overwrites it.
    std::string s = buf;
    if (tape.finishSeconds() > 0) {
        std::snprintf(buf, sizeof buf, "finished %.2f s after take-off, ", tape.finishSeconds());
        s += buf;
    } else {
        s += "not finished, ";
    }
    // A tape without steps has 0 seconds; the test before the division prints 0 bytes a minute for
    // it.
    std::snprintf(buf, sizeof buf,
                  "%zu bytes (%.0f bytes a simulated minute; before packing: inputs %zu, poses %zu, checksums %zu, "
                  "clicks and moves %zu, preferences %zu)",
                  sizes.file, seconds > 0 ? static_cast<double>(sizes.file) * 60.0 / seconds : 0.0, sizes.inputs,
                  sizes.poses, sizes.checksums, sizes.events, sizes.prefs);
    return s + buf;
}

// The tape supplies the seed, the preferences, the scene and the inputs; the command line only the
// surroundings. The order matters: start without a scene, set the preferences, add the player,
// then load the scene, so that the scene starts under the recorded conditions.
int AppMain::RunReplay(const AppOptions& options, const std::string& builtInContentDir, std::ostream& out,
                       std::ostream& err) {
    if (!options.screenshot.empty() && options.headless) {
        err << "propwash: --screenshot needs a window: leave out --headless (use xvfb-run where there is no display)\n";
        return 2;
    }
    // Read whole before anything starts: a refused tape changes nothing.
    FlightTape tape;
    std::string error;
    if (!TapeFile::Load(options.replay, tape, error)) {
        err << "propwash: " << error << "\n";
        return 2;
    }
    // Inputs are taped per fixed step, so another step length would apply them at other moments of
    // the flight. The comparison is exact because even a small difference adds up over many steps.
    if (tape.stepSeconds != Time::fixedDeltaTime()) {
        err << "propwash: the tape " << options.replay << " is refused: it steps " << tape.stepSeconds
            << " s at a time, this game " << Time::fixedDeltaTime() << " s\n";
        return 2;
    }

    GameApp::Config config;
    config.window = !options.headless;
    config.manualClock = true;  // the frames are the replay's to set, window or not
    config.contentDir = options.contentDir.empty() ? builtInContentDir : options.contentDir;
    config.dataDir.reset();  // memory only: a replay saves nothing
    config.windowOptions.title = "Propwash replay";
    // No scene at start: LoadScene below brings in the tape's scene once preferences and player
    // are in place.
    config.scene = -1;
    config.seed = tape.seed;
    config.tapeFlights = false;
    // The services as the command line sets them: a flight that met an ad offer replays with the same fill.
    config.ads = AdFillFromName(options.ads).value_or(AdFill::Fill);
    if (options.now) WallClock::Fix(*options.now);
    config.eventsFile = options.events;
    config.out = &out;
    GameApp app(config);
    if (!app.Start(error)) {
        err << "propwash: " << error << "\n";
        return 1;
    }
    // Stored under the type each value was taped with, so a later read of an int or a float finds
    // that same type. They go into the memory-only store set up above.
    for (const FlightTape::Pref& p : tape.prefs) {
        if (const int32_t* i = std::get_if<int32_t>(&p.value.value)) PlayerPrefs::SetInt(p.key, *i);
        else if (const float* f = std::get_if<float>(&p.value.value)) PlayerPrefs::SetFloat(p.key, *f);
        else PlayerPrefs::SetString(p.key, std::get<std::string>(p.value.value));
    }
    auto owned = std::make_unique<TapePlayer>(tape);
    // Taken before the move: the runtime then owns the player, but the object stays where it is,
    // so the reference holds while the runtime keeps it.
    TapePlayer& player = *owned;
    app.runtime().AddSystem(std::move(owned));
    out << "propwash: replaying " << options.replay << " " << (app.hasWindow() ? "in a window" : "headless") << ": "
        << Summary(tape) << "\n";
    if (!app.LoadScene(tape.scene, error)) {
        err << "propwash: " << error << "\n";
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A game that stops stepping (a time scale of 0) would never end the replay.
    constexpr int64_t kFramesWithoutStep = 60 * 60 * 30;
    // Frames in a row without a new fixed step. The limit is 60 * 60 * 30 = 108000 frames, half an
    // hour at 60 a second. Single idle frames are normal, since a frame can be shorter than a
    // fixed step.
    int64_t idle = 0;
    uint32_t lastStep = 0;
    // When the next frame is due. After a stall of 200 ms it is pulled up to one frame before now,
    // so the loop catches up about one frame and not twelve.
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(GameApp::kFrameSeconds));
    while (!player.done() && !interrupted) {
        player.BeforeFrame();
        if (!app.Step(GameApp::kFrameSeconds)) break;
        idle = player.stepsPlayed() == lastStep ? idle + 1 : 0;
        lastStep = player.stepsPlayed();
        if (idle > kFramesWithoutStep) {
            err << "propwash: the replay stopped at step " << lastStep << ": the game ran no fixed step in "
                << kFramesWithoutStep << " frames\n";
            return 1;
        }
        if (app.hasWindow()) {
            // Paced to real time; a frame that drew late is not made up by hurrying the next ones.
            next = std::max(next + frame, std::chrono::steady_clock::now() - frame);
            std::this_thread::sleep_until(next);
        }
    }
    // A match and a replay stopped by hand both go on to the screenshot and can return 0; a
    // divergence or failure returns 1 without one.
    switch (player.state()) {
        case TapePlayer::State::Finished:
            out << "propwash: the replay matched the tape: " << player.stepsPlayed() << " steps, "
                << player.checksumsMatched() << " checksums\n";
            return TakeScreenshot(app, options, out, err);
        case TapePlayer::State::Diverged:
        case TapePlayer::State::Failed:
            err << "propwash: " << player.message() << "\n";
            return 1;
        default:
            out << "propwash: the replay was stopped at step " << player.stepsPlayed() << " of " << tape.stepCount
                << ", " << player.checksumsMatched() << " checksums matched so far\n";
            return TakeScreenshot(app, options, out, err);
    }
}

int AppMain::RunScript(GameApp& app, const ScenarioScript& script, const AppOptions& options, std::ostream& out,
                       std::ostream& err) {
    ScenarioRunner runner(app);
    ScenarioRunner::Outcome result = runner.Run(script);
    if (!result.ok) {
        err << "propwash: script failed: " << result.message << "\n";
        return 1;
    }
    out << "propwash: script " << options.script << " passed (" << script.commands.size() << " commands, "
        << runner.framesRun() << " frames = " << runner.framesRun() * GameApp::kFrameSeconds << " simulated s)\n";
    return 0;
}

// Returns 0 however the loop ends: a limit, a closed game and an interruption all count as a
// normal end.
int AppMain::RunFrames(GameApp& app, const AppOptions& options, std::ostream& out) {
    // Asks whether a limit was given, not how big it is: --frames 0 is bounded and ends before the
    // first step.
    const bool bounded = options.frames || options.seconds;
    if (!app.hasWindow() && !bounded)
        out << "propwash: headless with no --frames or --seconds: running until interrupted (Ctrl+C)\n";
    // Frames are counted from here, so those that passed earlier do not use up the limit.
    const int64_t firstFrame = Time::frameCount();
    auto done = [&] {
        if (interrupted || app.quitRequested()) return true;
        if (options.frames) return Time::frameCount() - firstFrame >= *options.frames;
        // Headless, seconds are turned into a whole number of frames: 2.5 s is 150 frames at 60 a
        // second. Rounding keeps a quotient a hair off 150 from costing or adding a frame.
        if (options.seconds) {
            // Headless: simulated seconds as frames of the manual clock; in a window: real seconds.
            if (!app.hasWindow())
                return Time::frameCount() - firstFrame >= std::llround(*options.seconds / GameApp::kFrameSeconds);
            return Time::realtimeAsDouble() >= *options.seconds;
        }
        return false;
    };
    while (!done())
        if (!app.Step(GameApp::kFrameSeconds)) break;
    if (interrupted) out << "propwash: interrupted after " << Time::frameCount() - firstFrame << " frames\n";
    return 0;
}

// Without a path this is a successful no-op, so callers need not test for the option.
int AppMain::TakeScreenshot(GameApp& app, const AppOptions& options, std::ostream& out, std::ostream& err) {
    if (options.screenshot.empty()) return 0;
    std::string error;
    if (!app.Screenshot(options.screenshot, error)) {
        err << "propwash: " << error << "\n";
        return 1;
    }
    out << "propwash: screenshot written to " << options.screenshot << "\n";
    return 0;
}
