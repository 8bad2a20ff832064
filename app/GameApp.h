#pragma once
// The game's setup, shared by the executable and by tests that run it in
// process: the runtime, the preference store, the runtime's systems (input,
// interface events, physics, tweens, audio, rendering, the run monitor) and
// the scenes of the content folder, in that order. Headless, it runs on the manual clock with
// the null renderer and the audio recorder; in a window, on the system clock
// (or the manual one for scripts) with OpenGL, SDL2_mixer and SDL input.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/pilot/Autopilot.h"
#include "app/scenario/EventLog.h"
#include "app/PausableClock.h"
#include "engine/render/WindowOptions.h"
#include "game/services/AdFill.h"

class BestFlights;
class Runtime;
class RunMonitor;
class TapeRecorder;
class SdlInputBackend;
class Window;

class GameApp {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;  // one frame of the manual clock

    struct Config {
        bool window = false;                 // false: headless
        bool manualClock = true;             // always true headless; a window uses the system clock unless scripted
        std::string contentDir;              // the folder with build.json
        std::optional<std::string> dataDir;  // none: preferences live in memory only (tests)
        int scene = 0;                       // build index loaded at start; -1: none (the caller loads one)
        std::optional<uint32_t> seed;        // none: from the clock
        WindowOptions windowOptions;
        bool tapeFlights = true;      // every flight is taped (best flights, --record); false for a replay
        std::string eventsFile;       // empty: no JSON lines file
        double prefEventPause = 0;    // real seconds the run stops after each preference event (kill tests)
        AdFill ads = AdFill::Fill;    // how the ad simulator fills rewarded videos
        std::ostream* out = nullptr;  // messages for people; null: standard output
    };

    explicit GameApp(Config config);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Sets everything up and loads the first scene. False with `error` when
    // the run cannot go on (no window, an event file that cannot be written,
    // a start scene that is not in the build list).
    bool Start(std::string& error);

    // One frame: the window's events, the autopilot, the frame itself (dt on
    // the manual clock; the real time since the last frame on the system
    // clock), then the run monitor. While a window is paused (minimised, or
    // unfocused unless the player switched off pause on focus loss) on the
    // system clock no frame runs and its time is skipped.
    // False once the player asked to quit.
    bool Step(double dt = kFrameSeconds);
    bool quitRequested() const { return quit_; }
    void RequestQuit() { quit_ = true; }

    // Replaces the loaded scenes now; false with `error` when the index is
    // not in the build list or the file does not load.
    bool LoadScene(int buildIndex, std::string& error);
    // The last frame rendered, as a PNG; false with `error` headless or on failure.
    bool Screenshot(const std::string& path, std::string& error);

    // The autopilot engaged or not; without a real one, says so once and carries on.
    void EngageAutopilot(bool on);
    // Engages the autopilot to crash the aeroplane on purpose; false with
    // `error` when the pilot cannot.
    bool CrashAutopilot(std::string& error);
    Autopilot& autopilot() { return *autopilot_; }
    void SetAutopilot(std::unique_ptr<Autopilot> pilot);

    Runtime& runtime() { return *runtime_; }
    EventLog& events() { return events_; }
    RunMonitor& monitor() { return *monitor_; }
    // Null when flights are not taped.
    TapeRecorder* recorder() { return recorder_; }
    bool hasWindow() const { return window_ != nullptr; }
    bool hasBuildList() const { return hasBuildList_; }
    int sceneCount() const;
    uint32_t seed() const { return seed_; }
    const Config& config() const { return config_; }
    std::ostream& out();

private:
    bool OpenWindow(std::string& error);
    void AddSystems();
    void OpenAudioDevice();
    void OpenPrefs();
    void AddTapeRecorder();
    void InstallServices();
    bool InstallScenes(std::string& error);
    void PumpEvents();
    void UpdateScreenSize();
    bool PausedByWindow();

    Config config_;
    EventLog events_;  // outlives the runtime: the monitor writes into it
    std::unique_ptr<PausableClock> clock_;
    std::shared_ptr<Window> window_;  // shared with the renderer, which presents each frame
    std::unique_ptr<SdlInputBackend> sdlInput_;
    std::unique_ptr<Runtime> runtime_;
    RunMonitor* monitor_ = nullptr;  // owned by the runtime
    TapeRecorder* recorder_ = nullptr;  // owned by the runtime; null when flights are not taped
    std::unique_ptr<BestFlights> bestFlights_;  // with a data folder only
    std::unique_ptr<Autopilot> autopilot_;
    uint32_t seed_ = 0;
    bool engaged_ = false;
    bool missingPilotReported_ = false;
    bool quit_ = false;
    bool audioPausedByUs_ = false;
    bool audioSubsystem_ = false;
    bool hasBuildList_ = false;
    bool started_ = false;
};
