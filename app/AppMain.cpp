#include "app/AppMain.h"

#include <csignal>
#include <cmath>
#include <ostream>

#include "app/AppOptions.h"
#include "app/DemoFlight.h"
#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/WallClock.h"
#include "game/services/AdFill.h"

namespace {
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }
}  // namespace

int AppMain::Run(const AppOptions& options, const std::string& builtInContentDir, std::ostream& out,
                 std::ostream& err) {
    if (!options.screenshot.empty() && options.headless) {
        err << "propwash: --screenshot needs a window: leave out --headless" << (options.demo ? " and --demo" : "")
            << " (use xvfb-run where there is no display)\n";
        return 2;
    }
    ScenarioScript script;
    if (!options.script.empty()) {
        std::string error;
        if (!ScenarioScript::Load(options.script, script, error)) {
            err << "propwash: " << error << "\n";
            return 2;
        }
    }

    GameApp::Config config;
    config.window = !options.headless;
    config.manualClock = options.headless || !options.script.empty();
    config.contentDir = options.contentDir.empty() ? builtInContentDir : options.contentDir;
    // Existing saved progress lives in the folder these two names give.
    config.dataDir = options.dataDir.empty() ? PlayerPrefs::DefaultDataDir("Velkor", "Propwash").string() : options.dataDir;
    config.windowOptions.title = "Propwash";
    config.scene = options.demo ? -1 : options.scene;  // the demo picks the gameplay scene itself
    config.seed = options.seed;
    config.eventsFile = options.events;
    config.ads = AdFillFromName(options.ads).value_or(AdFill::Fill);
    if (options.now) WallClock::Fix(*options.now);
    config.out = &out;

    GameApp app(config);
    std::string error;
    if (!app.Start(error)) {
        err << "propwash: " << error << "\n";
        return 1;
    }
    out << "propwash: " << (app.hasWindow() ? "window" : "headless") << ", seed " << app.seed() << ", content "
        << config.contentDir << ", data " << *config.dataDir << "\n";
    if (options.autopilot) app.EngageAutopilot(true);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    int code = 0;
    if (!options.script.empty()) {
        code = RunScript(app, script, options, out, err);
        // Kept apart from the run so the script's own error stays the message.
        if (code == 0) code = TakeScreenshot(app, options, out, err);
        return code;
    }
    if (options.demo) {
        double seconds = DemoFlight::kDefaultSeconds;
        if (options.seconds) seconds = *options.seconds;
        if (options.frames) seconds = static_cast<double>(*options.frames) * GameApp::kFrameSeconds;
        return DemoFlight(app, out).Run(seconds);
    }
    code = RunFrames(app, options, out);
    if (code == 0) code = TakeScreenshot(app, options, out, err);
    return code;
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

int AppMain::RunFrames(GameApp& app, const AppOptions& options, std::ostream& out) {
    const bool bounded = options.frames || options.seconds;
    if (!app.hasWindow() && !bounded)
        out << "propwash: headless with no --frames or --seconds: running until interrupted (Ctrl+C)\n";
    const int64_t firstFrame = Time::frameCount();
    auto done = [&] {
        if (interrupted || app.quitRequested()) return true;
        if (options.frames) return Time::frameCount() - firstFrame >= *options.frames;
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
