#pragma once
// Tapes every flight: from the first fixed step of a scene that holds a
// level controller until a simulated second after the level is completed,
// the scene is left, the tape reaches its length limit or Stop is called.
//
// Before each fixed step it reads every virtual axis and button, rounds each
// axis to a whole FlightTape::kAxisQuantum and writes it back, so the step
// reads exactly what is taped; clicks and widget moves heard since the last
// step are taped before it, with the frame they took effect in. A frame that
// runs no step while the world is slowed (a tutorial frozen until the stick
// moves, a pause) tapes the axes and buttons it read and the accelerometer
// (which the tilt steering turns into axes), as they change. After each step it tapes the aeroplane's pose, and
// after each whole simulated second a checksum of the flight's state.
//
// Every scene load starts the game's random numbers afresh from a seed drawn
// from the run's seed and the number of the load, so a flight's randomness
// does not depend on what ran before it; the tape keeps that seed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/tape/FlightTape.h"
#include "engine/core/EngineSystem.h"

class TapeRecorder : public EngineSystem {
public:
    using Listener = std::function<void(const FlightTape& tape)>;
    static constexpr int kOrder = 100;  // after the physics step, before rendering

    explicit TapeRecorder(uint32_t runSeed);

    // Told when a tape begins (its header and preferences are set, nothing
    // else yet) and when it ends. They may create objects and write preferences.
    void OnBegin(Listener listener) { began_.push_back(std::move(listener)); }
    void OnEnd(Listener listener) { ended_.push_back(std::move(listener)); }
    void ClearListeners();

    // A button took a click, or a pointer gave a slider or scroll bar a
    // value (the widget's object path): taped before the next step.
    void Clicked(const std::string& path);
    void Moved(const std::string& path, float value);
    // Ends the tape being made, if any, and tells the listeners.
    void Stop();

    bool recording() const { return recording_; }
    // The tape being made, or the last one made.
    const FlightTape& tape() const { return tape_; }

    int order() const override { return kOrder; }
    void BeginFrame() override;
    void Render() override;
    void SceneLoading(int buildIndex) override;
    void SceneUnloading(Scene& scene) override;
    void BeginFixedStep(float dt) override;
    void FixedStep(float dt) override;

private:
    // Room taken at the start for three simulated minutes of 0.02 s steps, so
    // recording a level's flight does not grow its lists mid-flight.
    static constexpr uint32_t kReservedSteps = 3 * 60 * 50;

    void Begin();
    void TapeInputs();
    FlightTape::Channel* ChannelFor(const std::string& name, bool button);
    void Heard(FlightTape::Event::Kind kind, const std::string& path, float value);
    std::vector<float> FrameInputs() const;
    void TapeFrameInputs(uint32_t frame, const std::vector<float>& values);
    void End();

    uint32_t runSeed_;
    uint32_t loads_ = 0;
    bool armed_ = false;  // a scene has just loaded; its first step tells whether it is a flight
    int loadedIndex_ = -1;
    uint32_t loadedSeed_ = 0;
    std::vector<FlightTape::Pref> loadedPrefs_;
    const Scene* tapeScene_ = nullptr;  // identity only: the scene the tape is of
    bool recording_ = false;
    bool fullReported_ = false;
    bool channelsFullReported_ = false;
    FlightTape tape_;
    std::vector<FlightTape::Event> pending_;  // heard since the last step; their step not yet known
    uint32_t framesSinceStep_ = 0;            // frames begun since the last fixed step (or the scene load)
    int64_t renderedFrame_ = -1;              // Time::frameCount of the last frame that ended
    std::vector<float> fed_;                  // per channel: what the game was last given, by a step or a frame
    float frameScale_ = 1;                    // the time scale the frame under way began with
    Vector3 fedAcceleration_{0, 0, 0};        // the accelerometer last taped; none yet at first
    bool accelerationTaped_ = false;
    std::vector<Listener> began_, ended_;
};
