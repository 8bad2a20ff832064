#pragma once
// Plays a tape back into the scene it was made in: as the scene loads, the
// game's random numbers start from the tape's seed; each event (a click on its
// button, a value given to its slider or scroll bar, an axis or button read
// by a frame without a step) is made where it took effect on tape: between
// frames or as a frame begins (or, should the frames fall otherwise, before
// its step at the latest); before each fixed step its axes and buttons are set; after each whole simulated
// second the flight's checksum is compared with the tape's. The first
// difference ends the replay as diverged, naming the second.
//
// The caller sets the tape's preferences into the store and loads the tape's
// scene; the player only listens.

#include <cstdint>
#include <string>

#include "app/tape/FlightTape.h"
#include "engine/core/EngineSystem.h"

class TapePlayer : public EngineSystem {
public:
    enum class State {
        Waiting,  // for the tape's scene
        Playing,
        Finished,  // every step fed, every checksum matched
        Diverged,  // a checksum differed
        Failed,    // the flight could not be fed: another level, a click with no button, the scene left
    };

    explicit TapePlayer(FlightTape tape) : tape_(std::move(tape)) {}

    State state() const { return state_; }
    bool done() const { return state_ != State::Waiting && state_ != State::Playing; }
    // Why it diverged or failed.
    const std::string& message() const { return message_; }
    uint32_t stepsPlayed() const { return step_; }
    uint32_t checksumsMatched() const { return matched_; }
    const FlightTape& tape() const { return tape_; }

    // Between frames, before each one begins (the replay's loop calls it): the
    // clicks and moves that came between frames on tape.
    void BeforeFrame();

    int order() const override { return 100; }  // after the physics step, like the recorder
    void BeginFrame() override;
    void SceneLoading(int buildIndex) override;
    void SceneUnloading(Scene& scene) override;
    void BeginFixedStep(float dt) override;
    void FixedStep(float dt) override;

private:
    bool Start();
    // Makes the events of the coming step up to the `frame`-th frame since the
    // last step; only those that came between frames when `betweenOnly`.
    bool MakeEvents(uint32_t frame, bool betweenOnly);
    bool Make(const FlightTape::Event& event);
    void SetInputs();
    void Fail(State state, std::string message);
    std::string Where() const;

    FlightTape tape_;
    State state_ = State::Waiting;
    std::string message_;
    bool armed_ = false;
    bool fed_ = false;              // this step's inputs were set
    const Scene* scene_ = nullptr;  // identity only
    uint32_t step_ = 0;
    uint32_t framesSinceStep_ = 0;
    std::size_t nextEvent_ = 0;
    uint32_t matched_ = 0;
    uint32_t firstPoseOff_ = FlightTape::kNone;  // the first step after which the pose differed from the tape's
};
