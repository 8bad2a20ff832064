/*
 * Builds the running game from a Config, drives it one frame at a time and takes it down again.
 * Start must come first and succeed: it creates the runtime, then the systems that live in it,
 * then the services and the first scene, each step using what earlier ones left in the members.
 * Step then pumps window events into input, lets an engaged autopilot act, runs the frame and
 * polls the monitor. Quitting is only a flag, raised by window events or the quit handler and read
 * by Step.
 */
#include "app/GameApp.h"

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "app/scenario/RecordingAudioBackend.h"
#include "app/scenario/RunMonitor.h"
#include "app/tape/BestFlights.h"
#include "app/tape/TapeRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/UrlOpener.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/progress/PlayerSettings.h"
#include "game/services/LocalServices.h"

namespace fs = std::filesystem;

GameApp::GameApp(Config config) : config_(std::move(config)), autopilot_(Autopilot::Create()) {
    // Without a window the manual clock is forced, whatever the caller asked for, so clock_ stays
    // null and Step advances by dt.
    if (!config_.window) config_.manualClock = true;
}

// Teardown runs against the order of setup. The runtime goes before the window because the
// renderer inside it shares that window, and SDL_Quit waits until the window is gone. The monitor
// and recorder pointers dangle once the runtime is reset, so the recorder is stopped first.
GameApp::~GameApp() {
    // A flight still on tape ends while the store and the scene are there to take it.
    if (recorder_) {
        recorder_->Stop();
        // The observer captures this, so it must not outlive the app.
        Selectable::SetValueObserver({});
    }
    if (engaged_) autopilot_->Disengage();
    autopilot_.reset();
    runtime_.reset();
    if (started_) {
        LocalServices::Uninstall();
        Application::SetQuitHandler({});
    }
    sdlInput_.reset();
    const bool hadWindow = window_ != nullptr;
    window_.reset();
    if (audioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // The controller subsystem and the rest of SDL end with SDL as a whole.
    if (hadWindow) SDL_Quit();
    if (started_) PlayerPrefs::Close();
}

std::ostream& GameApp::out() { return config_.out ? *config_.out : std::cout; }

bool GameApp::Start(std::string& error) {
    // Set before anything can fail, so that the destructor also undoes a start that stopped
    // halfway.
    started_ = true;
    if (!config_.eventsFile.empty() && !events_.OpenFile(config_.eventsFile, error)) return false;
    // Seconds become whole microseconds: 0.25 gives 250000.
    events_.PauseAfterPrefEvents(std::chrono::microseconds(std::llround(config_.prefEventPause * 1e6)));

    if (!config_.manualClock) clock_ = std::make_unique<PausableClock>();
    runtime_ = std::make_unique<Runtime>(clock_.get());
    if (config_.window && !OpenWindow(error)) return false;
    // Before the run monitor hears the store: emptying it for a memory-only run is no event.
    OpenPrefs();
    AddSystems();

    // The seed is kept because the tape recorder is built with the same number that initialises
    // Random.
    seed_ = config_.seed ? *config_.seed
                         : static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Random::InitState(seed_);
    if (config_.tapeFlights) AddTapeRecorder();

    InstallServices();
    return InstallScenes(error);
}

bool GameApp::OpenWindow(std::string& error) {
    std::string why;
    std::unique_ptr<Window> window = Window::Create(config_.windowOptions, &why);
    if (!window) {
        error = "cannot open the game window: " + why + " (use --headless, or run under xvfb-run)";
        return false;
    }
    window_ = std::move(window);
    // Missing controller support only earns a warning; keyboard and mouse still work.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Debug::LogWarning(std::string("game controllers unavailable: ") + SDL_GetError());
    // Must exist before UpdateScreenSize, which hands it the pixel scale.
    sdlInput_ = std::make_unique<SdlInputBackend>();
    sdlInput_->OpenControllers();
    UpdateScreenSize();
    Screen::fullScreen(window_->fullscreen());
    // This is the diagonal DPI of the first display; if SDL cannot tell, Screen keeps the value it
    // had.
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) Screen::dpi(dpi);
    return true;
}

void GameApp::AddSystems() {
    Runtime& rt = *runtime_;
    rt.GetOrAddSystem<InputSystem>();
    rt.GetOrAddSystem<EventSystem>();
    rt.GetOrAddSystem<PhysicsWorld>();
    rt.GetOrAddSystem<TweenEngine>();
    AudioSystem& audio = rt.GetOrAddSystem<AudioSystem>();
    audio.clips().SetContentRoot(config_.contentDir);
    RenderSystem& render = rt.GetOrAddSystem<RenderSystem>();
    auto monitor = std::make_unique<RunMonitor>(events_);
    // The plain pointer is taken before ownership moves to the runtime, and OpenAudioDevice
    // further down relies on it.
    monitor_ = monitor.get();
    rt.AddSystem(std::move(monitor));
    // Scripted and headless runs never start a browser; they say where it would have gone.
    if (!window_ || config_.manualClock)
        UrlOpener::SetHandler([](const std::string& url) {
            Debug::Log("address not opened in a scripted run: " + url);
            return true;
        });
    else
        UrlOpener::SetHandler({});

    // Headless runs stop here, so neither a GL renderer nor an audio device is ever set up for
    // them.
    if (!window_) {
        Screen::Reset();
        return;
    }
    GLRendererOptions options;
    options.contentDirectory = config_.contentDir;
    std::string why;
    // A renderer that fails is logged but does not fail Start: the run goes on, with sound.
    if (auto gl = GLRenderer::Create(window_, options, &why))
        render.SetRenderer(std::move(gl));
    else
        Debug::LogError("the OpenGL renderer failed (" + why + "); the window stays blank");
    OpenAudioDevice();
}

void GameApp::AddTapeRecorder() {
    auto recorder = std::make_unique<TapeRecorder>(seed_);
    recorder_ = recorder.get();
    runtime_->AddSystem(std::move(recorder));
    // Clicks reach the recorder as they reach the log: whoever made them.
    events_.AddListener(
        [this](const nlohmann::json& e) {
            if (recorder_) recorder_->Clicked(e.value("path", ""));
        },
        EventLog::Clicks);
    Selectable::SetValueObserver([this](Selectable& widget, float value) {
        if (recorder_) recorder_->Moved(widget.gameObject->Path(), value);
    });
    // Without a data folder flights are still taped, but no best flights are kept and no ghost is
    // shown.
    if (!config_.dataDir) return;
    bestFlights_ = std::make_unique<BestFlights>(fs::path(*config_.dataDir) / "best-flights");
    recorder_->OnBegin([this](const FlightTape& tape) { bestFlights_->ShowGhost(tape); });
    recorder_->OnEnd([this](const FlightTape& tape) { bestFlights_->Offer(tape); });
}

void GameApp::InstallServices() {
    LocalServices::Install(config_.ads, config_.dataDir);
    // A quit from inside the game only raises the flag, so the current frame finishes before Step
    // returns false.
    Application::SetQuitHandler([this] { RequestQuit(); });
}

// Either failure returns early and leaves the audio system with the backend it already has.
void GameApp::OpenAudioDevice() {
    AudioSystem& audio = *runtime_->GetSystem<AudioSystem>();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("no audio device (") + SDL_GetError() + "); sounds are recorded, not played");
        return;
    }
    // Noted before the mixer is tried, so the destructor shuts the subsystem down even when the
    // mixer did not open.
    audioSubsystem_ = true;
    auto mixer = std::make_unique<MixerAudioBackend>();
    if (!mixer->Open()) {
        Debug::LogWarning("the audio device did not open; sounds are recorded, not played");
        return;
    }
    audio.SetBackend(std::make_unique<RecordingAudioBackend>(std::move(mixer), *monitor_));
}

void GameApp::OpenPrefs() {
    if (config_.dataDir) {
        PlayerPrefs::Open(*config_.dataDir);
        // Said once a run; the settings' readers then use their safe values quietly.
        PlayerSettings::ReportProblems();
        return;
    }
    // Tests may run several games in one process, so a memory-only run empties the store to start
    // without an earlier run's preferences.
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
}

bool GameApp::InstallScenes(std::string& error) {
    // With an error code the filesystem checks answer false instead of throwing. A missing content
    // folder fails the start, while a missing build list only means an empty scene.
    std::error_code ec;
    const fs::path buildList = fs::path(config_.contentDir) / "build.json";
    if (!fs::is_directory(config_.contentDir, ec)) {
        error = "the content folder " + config_.contentDir + " does not exist";
        return false;
    }
    if (!fs::exists(buildList, ec)) {
        out() << "No build list at " << buildList.string()
              << " (the game content is not there yet): starting with an empty scene"
              << (config_.scene > 0 ? " (--scene " + std::to_string(config_.scene) + " ignored)" : std::string())
              << ".\n";
        return true;
    }
    hasBuildList_ = true;
    SceneLibrary::Install(*runtime_, config_.contentDir);  // logs what is wrong with the list itself
    const int count = runtime_->sceneCountInBuildSettings();
    if (config_.scene < 0) return true;
    // With three scenes listed, 0 to 2 are accepted and 3 is an error; a negative index has
    // already returned with nothing loaded.
    if (config_.scene >= count) {
        error = "no scene with build index " + std::to_string(config_.scene) + " in " + buildList.string() +
                " (it lists " + std::to_string(count) + ")";
        return false;
    }
    runtime_->LoadSceneNow(config_.scene);  // a scene that fails to load is logged and left empty
    monitor_->Poll();
    return true;
}

// Zero before Start has made the runtime, so LoadScene then refuses every index before it touches
// the monitor.
int GameApp::sceneCount() const { return runtime_ ? runtime_->sceneCountInBuildSettings() : 0; }

// The quit flag is read twice: before the frame, for a closed window, and after it, for a quit
// made by the game itself. A paused window returns true, so the caller keeps looping.
bool GameApp::Step(double dt) {
    if (window_) PumpEvents();
    if (quit_) return false;
    if (PausedByWindow()) return true;
    if (engaged_) {
        // On the system clock the coming frame's length is unknown: the last one stands in.
        double frame = dt;
        // After a 0.02 s frame the pilot is told 0.02; before any frame has been measured it gets
        // 1/60.
        if (!runtime_->manualClock()) frame = Time::unscaledDeltaTime() > 0 ? Time::unscaledDeltaTime() : kFrameSeconds;
        autopilot_->Drive(static_cast<float>(frame));
    }
    if (runtime_->manualClock())
        runtime_->RunFrames(1, dt);
    else
        runtime_->Tick();
    monitor_->Poll();
    return !quit_;
}

// Manual-clock runs have no clock_, so a scripted window never pauses, focused or not.
bool GameApp::PausedByWindow() {
    if (!window_ || !clock_) return false;
    AudioSystem* audio = runtime_->GetSystem<AudioSystem>();
    if (window_->ShouldPause(PlayerSettings::On(Setting::PauseOnFocusLoss))) {
        clock_->Pause();
        // Only a pause made here is remembered. Sound the game had already paused stays paused
        // when the window comes back.
        if (audio && !audio->paused()) {
            audio->paused(true);
            audioPausedByUs_ = true;
        }
        // With a null event SDL leaves what woke it in the queue for the next PumpEvents; the 100
        // ms limit keeps Step returning.
        SDL_WaitEventTimeout(nullptr, 100);  // sleep until something happens to the window
        return true;
    }
    // Runs on every unpaused step and does nothing unless the clock was paused.
    clock_->Resume();
    if (audio && audioPausedByUs_) {
        audio->paused(false);
        audioPausedByUs_ = false;
    }
    return false;
}

void GameApp::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            quit_ = true;
            continue;
        }
        // Events the window claims stop here and never reach the game's input.
        if (window_->HandleEvent(e)) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
            continue;
        }
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
            // Holding F11 sends repeats; ignoring them gives one toggle per press. The key press
            // is swallowed either way.
            if (!e.key.repeat) {
                window_->ToggleFullscreen();
                Screen::fullScreen(window_->fullscreen());
            }
            continue;
        }
        sdlInput_->HandleEvent(e);
    }
}

void GameApp::UpdateScreenSize() {
    int w = 0, h = 0;
    window_->GetDrawableSize(w, h);
    // A drawable with no area keeps the last good size.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
    const float scale = window_->pixelScale();
    sdlInput_->SetPixelScale(scale, scale);
}

bool GameApp::LoadScene(int buildIndex, std::string& error) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        error = "no scene with build index " + std::to_string(buildIndex) + " (the build list has " +
                std::to_string(sceneCount()) + ")";
        return false;
    }
    // Polled on both sides of the swap: once while the old scenes are still loaded, once with the
    // new one in place.
    monitor_->Poll();
    bool ok = runtime_->LoadSceneNow(buildIndex);
    monitor_->Poll();
    if (!ok) error = "scene " + std::to_string(buildIndex) + " failed to load (see the message above)";
    return ok;
}

bool GameApp::Screenshot(const std::string& path, std::string& error) {
    RenderSystem* render = runtime_->GetSystem<RenderSystem>();
    if (!window_ || !render) {
        error = "no screenshot headless: nothing is rendered without a window (run without --headless, under xvfb-run)";
        return false;
    }
    if (!render->renderer().SaveScreenshot(path)) {
        error = "the screenshot " + path + " could not be written (see the message above)";
        return false;
    }
    return true;
}

void GameApp::EngageAutopilot(bool on) {
    if (on && !autopilot_->available()) {
        if (!missingPilotReported_)
            out() << "No autopilot exists yet (" << autopilot_->name() << "); carrying on without one.\n";
        missingPilotReported_ = true;
    }
    // Repeated calls with the same value stop here, so Engage and Disengage stay paired.
    if (on == engaged_) return;
    engaged_ = on;
    if (on) {
        if (autopilot_->available()) out() << "The " << autopilot_->name() << " is flying.\n";
        autopilot_->Engage();
    } else {
        autopilot_->Disengage();
    }
}

bool GameApp::CrashAutopilot(std::string& error) {
    if (!autopilot_->available()) {
        error = "no autopilot to crash with (" + autopilot_->name() + ")";
        return false;
    }
    // Crash only counts while engaged, so the pilot is engaged first; one that then refuses stays
    // engaged.
    EngageAutopilot(true);
    if (!autopilot_->Crash()) {
        error = "the " + autopilot_->name() + " cannot crash the aeroplane";
        return false;
    }
    out() << "The " << autopilot_->name() << " is diving into the ground.\n";
    return true;
}

// The pilot must not be null. The old one lets go of its controls before it is destroyed, and the
// new one takes over at once if flying was engaged. Clearing the flag lets a missing pilot be
// reported again.
void GameApp::SetAutopilot(std::unique_ptr<Autopilot> pilot) {
    if (engaged_) autopilot_->Disengage();
    autopilot_ = std::move(pilot);
    missingPilotReported_ = false;
    if (engaged_) autopilot_->Engage();
}
