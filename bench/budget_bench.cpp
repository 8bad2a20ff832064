// The game's performance budget, measured in one run of the whole game in a
// 1280 x 720 window and printed as one table (bench/budget runs it under Xvfb):
//
// - the first rendered frame of the main menu, from the launch of the process
//   (PROPWASH_LAUNCH_NS, the wall clock in ns when the launcher exec'd this
//   program; without it, the process start time the kernel keeps, to 10 ms);
// - the gameplay scene load, from the load request to its first rendered
//   frame (the menu here loads the scene directly: there is no designed wait
//   to leave out);
// - CPU time of this thread per frame, split into physics (the physics
//   system's fixed steps, contact callbacks included), the renderer's
//   submission (the whole render call: culling, batching, UI, the GL calls
//   with the driver's work on this thread, the swap) and the game's update
//   (the rest of the frame: input, Start, FixedUpdate, Update, routines,
//   tweens, LateUpdate, destruction, window events), over 60 simulated
//   seconds on the main menu and on the busiest level, flown by the autopilot;
// - C++ heap allocations (operator new) per steady frame, over the same
//   frames: those of the runtime's frame; the test pilot's and the window
//   events' (made before the frame begins) are shown apart;
// - peak resident memory of the process.
//
// Frames run on the manual clock, 60 per simulated second, as fast as the
// machine allows; the window does not wait for vertical sync.
// `budget_bench SECONDS` measures that many simulated seconds per scene
// instead of 60 (for a quick look under a profiler).

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/play/GameHandler.h"
#include "game/progress/PrefKeys.h"
#include "bench/support/AllocationCounter.h"


namespace {

// ------------------------------------------------------------------ clocks

double Seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}
double WallNow() { return Seconds(CLOCK_REALTIME); }
double ThreadCpu() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

// The launch time on the wall clock: the launcher's, else the kernel's
// process start (in clock ticks since boot).
double LaunchTime(bool& exact) {
    exact = false;
    if (const char* ns = std::getenv("PROPWASH_LAUNCH_NS")) {
        exact = true;
        return static_cast<double>(std::strtoll(ns, nullptr, 10)) * 1e-9;
    }
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    const double startSinceBoot = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return WallNow() - (Seconds(CLOCK_BOOTTIME) - startSinceBoot);
}

// ------------------------------------------------------------------ frame split

// Thread CPU spent in the physics system's fixed steps and in the render
// call of the current frame, in seconds: two probes in the runtime's system
// list, one first and one last in each phase, mark the spans.
struct Split {
    double physics = 0;
    double render = 0;
    double physicsFrom = 0;
    double renderFrom = 0;
    uint64_t allocationsAtFrameStart = 0;  // the count when the runtime's frame began
};

class SplitProbe : public EngineSystem {
public:
    SplitProbe(Split& split, bool opens) : split_(split), opens_(opens) {}
    void BeginFrame() override {
        if (opens_) split_.allocationsAtFrameStart = static_cast<uint64_t>(AllocationCounter::Count());
    }
    void FixedStep(float) override {
        if (opens_) split_.physicsFrom = ThreadCpu();
        else split_.physics += ThreadCpu() - split_.physicsFrom;
    }
    void Render() override {
        if (opens_) split_.renderFrom = ThreadCpu();
        else split_.render += ThreadCpu() - split_.renderFrom;
    }
    int order() const override { return opens_ ? INT_MIN : INT_MAX - 1; }

private:
    Split& split_;
    bool opens_;
};

struct Sample {
    double game, physics, render, total;  // thread CPU, s
    double prepare;                       // the renderer's own work (culling, batching, UI), wall s
    double scene, ui, present;            // thread CPU of the render call's parts, s
    double drawCalls, vertices;           // the 3D scene's draws and the mesh vertices they send
    uint64_t allocations;         // in the runtime's frame
    uint64_t driverAllocations;   // before it: window events, the autopilot
};

struct Stats {
    double mean = 0, p99 = 0, max = 0;
};

Stats Summarise(std::vector<double> values) {
    Stats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    for (double v : values) s.mean += v;
    s.mean /= static_cast<double>(values.size());
    s.p99 = values[std::min(values.size() - 1, values.size() * 99 / 100)];
    s.max = values.back();
    return s;
}

struct Phase {
    std::string name;
    std::vector<Sample> frames;
    Stats Of(double Sample::*field) const {
        std::vector<double> v;
        for (const Sample& f : frames) v.push_back(f.*field);
        return Summarise(v);
    }
    double AllocationsPerFrame() const {
        uint64_t n = 0;
        for (const Sample& f : frames) n += f.allocations;
        return frames.empty() ? 0 : static_cast<double>(n) / static_cast<double>(frames.size());
    }
    uint64_t MaxAllocations() const {
        uint64_t m = 0;
        for (const Sample& f : frames) m = std::max(m, f.allocations);
        return m;
    }
    double DriverAllocationsPerFrame() const {
        uint64_t n = 0;
        for (const Sample& f : frames) n += f.driverAllocations;
        return frames.empty() ? 0 : static_cast<double>(n) / static_cast<double>(frames.size());
    }
    std::size_t FramesAllocating() const {
        return static_cast<std::size_t>(
            std::count_if(frames.begin(), frames.end(), [](const Sample& f) { return f.allocations > 0; }));
    }
};

class Budget {
public:
    explicit Budget(GameApp& app) : app_(app) {
        gl_ = dynamic_cast<GLRenderer*>(&app_.runtime().GetSystem<RenderSystem>()->renderer());
    }

    void AddProbes() {
        app_.runtime().AddSystem(std::make_unique<SplitProbe>(split_, true));
        app_.runtime().AddSystem(std::make_unique<SplitProbe>(split_, false));
    }

    Sample Frame() {
        split_ = {};
        const uint64_t before = static_cast<uint64_t>(AllocationCounter::Count());
        const double from = ThreadCpu();
        app_.Step(GameApp::kFrameSeconds);
        const double total = ThreadCpu() - from;
        const uint64_t after = static_cast<uint64_t>(AllocationCounter::Count());
        const uint64_t frameStart = split_.allocationsAtFrameStart ? split_.allocationsAtFrameStart : before;
        const GLRenderer::Stats none;
        const GLRenderer::Stats& stats = gl_ ? gl_->stats() : none;
        return {total - split_.physics - split_.render,
                split_.physics,
                split_.render,
                total,
                stats.prepareMilliseconds * 1e-3,
                stats.sceneCpuMilliseconds * 1e-3,
                stats.uiCpuMilliseconds * 1e-3,
                stats.presentCpuMilliseconds * 1e-3,
                static_cast<double>(stats.drawCalls),
                static_cast<double>(stats.vertices),
                after - frameStart,
                frameStart - before};
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
    }

    Phase Measure(const std::string& name, int warmUp, int frames) {
        Run(warmUp);
        Phase p{name, {}};
        p.frames.reserve(static_cast<std::size_t>(frames));
        for (int i = 0; i < frames; ++i) p.frames.push_back(Frame());
        return p;
    }

private:
    GameApp& app_;
    GLRenderer* gl_ = nullptr;
    Split split_;
};

// The level of the gameplay scene with the most objects below it.
int BusiestLevel(std::size_t& objects) {
    GameHandler* gh = GameHandler::gh.get();
    int best = 0;
    objects = 0;
    if (!gh) return best;
    std::function<std::size_t(Transform*)> count = [&](Transform* t) {
        std::size_t n = 1;
        for (int i = 0; i < t->childCount(); ++i) n += count(t->GetChild(i));
        return n;
    };
    for (std::size_t i = 0; i < gh->Levels.size(); ++i) {
        GameObject* level = gh->Levels[i].get();
        const std::size_t n = level ? count(level->transform) : 0;
        if (n > objects) {
            objects = n;
            best = static_cast<int>(i);
        }
    }
    return best;
}

struct Load {
    double seconds = 0;   // wall time, request to the end of the scene's first frame
    Sample first{};       // the scene's first frame
    double readCpu = 0;   // this thread's CPU in the request frame outside physics and rendering:
                          // the frame's game update, then unloading, reading and building the scene
};

// The request is carried out at the end of the frame it is made in, and the
// next frame is the scene's first.
Load TimeLoad(GameApp& app, Budget& budget, int buildIndex) {
    const double from = WallNow();
    app.runtime().LoadScene(buildIndex);
    const Sample request = budget.Frame();
    const Sample first = budget.Frame();
    Load load{WallNow() - from, first, request.game};
    if (app.runtime().activeScene().buildIndex != buildIndex)
        std::fprintf(stderr, "budget: scene %d did not load\n", buildIndex);
    return load;
}

const char* Verdict(bool met) { return met ? "met" : "NOT MET"; }

}  // namespace

int main(int argc, char** argv) {
    const double mainAt = WallNow();
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) * 60 : 3600;
    bool exactLaunch = false;
    const double launch = LaunchTime(exactLaunch);

    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("propwash_budget_" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    std::ostringstream quiet;
    GameApp::Config config;
    config.window = true;
    config.manualClock = true;
    config.contentDir = PROPWASH_CONTENT_DIR;
    config.dataDir = data.string();  // a first start: no saved progress
    config.scene = 0;
    config.seed = 5;
    config.out = &quiet;
    config.windowOptions.title = "Propwash budget";
    config.windowOptions.vsync = false;
    config.windowOptions.resizable = false;

    GameApp app(config);
    std::string error;
    if (!app.Start(error)) {
        std::fprintf(stderr, "budget: %s\n", error.c_str());
        return 1;
    }
    const double startedAt = WallNow();
    Budget budget(app);
    budget.AddProbes();
    const Sample firstFrame = budget.Frame();
    const double firstFrameAt = WallNow();
    const bool drawn = dynamic_cast<GLRenderer*>(&app.runtime().GetSystem<RenderSystem>()->renderer()) != nullptr;

    const Phase menu = budget.Measure("main menu", 120, frames);

    PlayerPrefs::SetInt(PrefKeys::CurrentLevel, 0);
    PlayerPrefs::SetInt(PrefKeys::CurrentPlane, 0);
    // The joystick scheme chosen: otherwise the scheme chooser covers the
    // stick, and the pilot's finger lands on it instead every frame.
    PlayerPrefs::SetInt(PrefKeys::ControllerType, 1);
    const Load firstLoad = TimeLoad(app, budget, 1);
    std::size_t levelObjects = 0;
    const int busiest = BusiestLevel(levelObjects);
    PlayerPrefs::SetInt(PrefKeys::CurrentLevel, busiest);
    const Load secondLoad = TimeLoad(app, budget, 1);

    ScenarioRunner runner(app);
    ScenarioScript takeOff;
    ScenarioScript::Parse("wait 4.5\nclick ObjDialoguebg/Panel/OK\nautopilot on\n", "budget", takeOff, error);
    const ScenarioRunner::Outcome tookOff = runner.Run(takeOff);
    const Phase level = budget.Measure("level " + std::to_string(busiest), 120, frames);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::filesystem::remove_all(data);

    const double firstFrameSeconds = firstFrameAt - launch;
    std::printf("Propwash performance budget: one run, a %dx%d window%s\n", config.windowOptions.width,
                config.windowOptions.height, drawn ? " drawn with OpenGL" : " (NO OpenGL renderer: nothing drawn)");
    if (!tookOff.ok) std::printf("  (the take-off on level %d failed: %s)\n", busiest, tookOff.message.c_str());
    std::printf("%-58s %12s %10s  %s\n", "measure", "value", "target", "");
    std::printf("%-58s %10.0f ms %7s ms  %s\n", "first frame of the main menu, from launch", firstFrameSeconds * 1e3,
                "300", Verdict(firstFrameSeconds <= 0.3));
    std::printf("  %-56s %10.0f ms%s\n", exactLaunch ? "launch to main()" : "launch to main() (kernel start, 10 ms steps)",
                (mainAt - launch) * 1e3, "");
    std::printf("  %-56s %10.0f ms\n", "main() to set-up done (window, GL, store, main menu loaded)",
                (startedAt - mainAt) * 1e3);
    std::printf("  %-56s %10.0f ms\n", "the first frame itself", (firstFrameAt - startedAt) * 1e3);
    std::printf("  %-56s %10.0f ms\n", "  its game update and physics (CPU)", (firstFrame.game + firstFrame.physics) * 1e3);
    std::printf("  %-56s %10.0f ms\n", "  its 3D scene (CPU; meshes built, driver set-up)", firstFrame.scene * 1e3);
    std::printf("  %-56s %10.0f ms\n", "  its UI (CPU; text laid out, glyphs and sprites)", firstFrame.ui * 1e3);
    std::printf("  %-56s %10.0f ms\n", "  its blit to the window and swap (CPU)", firstFrame.present * 1e3);
    std::printf("%-58s %10.1f ms %7s ms  %s\n", "gameplay scene load, request to first frame", firstLoad.seconds * 1e3,
                "100", Verdict(firstLoad.seconds <= 0.1));
    std::printf("  %-56s %10.1f ms\n", "CPU of the request frame outside rendering (read, build)",
                firstLoad.readCpu * 1e3);
    std::printf("  %-56s %10.1f ms\n", "  the scene's first frame: 3D scene (CPU)", firstLoad.first.scene * 1e3);
    std::printf("  %-56s %10.1f ms\n", "  the scene's first frame: UI (CPU)", firstLoad.first.ui * 1e3);
    std::printf("  %-56s %10.1f ms\n", "  the scene's first frame: the rest (CPU)",
                (firstLoad.first.total - firstLoad.first.scene - firstLoad.first.ui) * 1e3);
    std::printf("  %-56s %10.1f ms\n", "the same load again (the busiest level)", secondLoad.seconds * 1e3);

    for (const Phase* p : {&menu, &level}) {
        const Stats game = p->Of(&Sample::game), physics = p->Of(&Sample::physics), render = p->Of(&Sample::render);
        const double sum = game.mean + physics.mean + render.mean;
        std::printf("CPU per frame on the %s (%zu frames, %zu simulated s)%s\n", p->name.c_str(), p->frames.size(),
                    p->frames.size() / 60,
                    p == &level ? (" - " + std::to_string(levelObjects) + " objects, autopilot flying").c_str() : "");
        std::printf("  %-56s %10.3f ms %7s     (p99 %.3f, max %.3f)\n", "game update", game.mean * 1e3, "",
                    game.p99 * 1e3, game.max * 1e3);
        std::printf("  %-56s %10.3f ms %7s     (p99 %.3f, max %.3f)\n", "physics", physics.mean * 1e3, "",
                    physics.p99 * 1e3, physics.max * 1e3);
        std::printf("  %-56s %10.3f ms %7s     (p99 %.3f, max %.3f)\n", "renderer submission", render.mean * 1e3, "",
                    render.p99 * 1e3, render.max * 1e3);
        std::printf("  %-56s %10.3f ms\n", "  of which culling, batching, UI (wall time, waits included)",
                    p->Of(&Sample::prepare).mean * 1e3);
        std::printf("  %-56s %10.3f ms\n", "  the 3D scene (CPU, the driver's work included)", p->Of(&Sample::scene).mean * 1e3);
        std::printf("  %-56s %10.3f ms\n", "  the UI (CPU, the driver's work included)", p->Of(&Sample::ui).mean * 1e3);
        std::printf("  %-56s %10.3f ms\n", "  blit to the window and swap (CPU)", p->Of(&Sample::present).mean * 1e3);
        std::printf("  %-56s %10.0f %10s  (%.0f mesh vertices)\n", "  3D draw calls", p->Of(&Sample::drawCalls).mean,
                    "", p->Of(&Sample::vertices).mean);
        std::printf("  %-56s %10.3f ms %7s ms  %s\n", "game + physics + submission", sum * 1e3, "1",
                    Verdict(sum <= 1e-3));
        std::printf("  %-56s %10.3f ms %7s ms  %s\n", "game + physics alone", (game.mean + physics.mean) * 1e3, "1",
                    Verdict(game.mean + physics.mean <= 1e-3));
        std::printf("  %-56s %10.2f %10s  %s\n", "heap allocations per steady frame", p->AllocationsPerFrame(), "0",
                    Verdict(p->MaxAllocations() == 0));
        std::printf("  %-56s %10zu %10s\n", "  frames that allocated", p->FramesAllocating(), "");
        std::printf("  %-56s %10llu %10s\n", "  most in one frame", static_cast<unsigned long long>(p->MaxAllocations()),
                    "");
        if (p->DriverAllocationsPerFrame() > 0)
            std::printf("  %-56s %10.2f\n", "  outside the game's frame (the autopilot, window events)",
                        p->DriverAllocationsPerFrame());
    }
    std::printf("%-58s %10.0f MB\n", "peak memory (resident)", peakMb);
    return 0;
}
