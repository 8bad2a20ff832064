/*
 * Replays a tape by feeding its events and inputs to the running game and checks that the game
 * follows it. SceneLoading seeds the random numbers and arms the player, and the next BeginFrame
 * starts it. From then on BeginFixedStep feeds the step numbered step_, and FixedStep counts it
 * and compares the result with the taped poses and checksums. Both ends of a step share step_ and
 * fed_; state_ leaves Playing when the tape ends or something fails.
 */
#include "app/tape/TapePlayer.h"

#include <cmath>
#include <cstdio>

#include "app/scenario/ObjectFinder.h"
#include "app/tape/FlightChecksum.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "game/controls/VirtualInputManager.h"
#include "game/play/GameHandler.h"

namespace {
std::string Hex(uint32_t v) {
    // Padded to eight digits, so 26 prints as 0000001a.
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string Describe(const Vector3& p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}
}  // namespace

void TapePlayer::SceneLoading(int buildIndex) {
    if (state_ != State::Waiting || buildIndex != tape_.scene) return;
    // Random numbers drawn from here on follow the tape's seed. Start is left to the next
    // BeginFrame because it needs the scene's GameHandler.
    Random::InitState(tape_.seed);
    armed_ = true;
    framesSinceStep_ = 0;
}

// A click goes in the frame it took effect in on tape, when the frames fall
// as they did; before its step at the latest.
void TapePlayer::BeginFrame() {
    // FixedStep and SceneLoading set the count to 0, so the first frame after either is frame 1.
    ++framesSinceStep_;
    if (armed_) {
        armed_ = false;
        if (!Start()) return;
    }
    if (state_ == State::Playing) MakeEvents(framesSinceStep_, false);
}

void TapePlayer::BeforeFrame() {
    // Looks one frame ahead, to the number the next BeginFrame will count to, and makes only the
    // events marked as between frames.
    if (state_ == State::Playing) MakeEvents(framesSinceStep_ + 1, true);
}

void TapePlayer::SceneUnloading(Scene& scene) {
    if (state_ == State::Playing && &scene == scene_)
        Fail(State::Failed, "the replay failed: the scene was left at step " + std::to_string(step_) + " of " +
                                std::to_string(tape_.stepCount));
}

void TapePlayer::BeginFixedStep(float) {
    // Cleared first, so that FixedStep passes over a step that was not fed, whatever the reason
    // for leaving early below.
    fed_ = false;
    if (state_ != State::Playing) return;
    // FixedStep finishes a tape after its last step, so this catches a tape with no steps at all.
    if (step_ >= tape_.stepCount) {
        state_ = State::Finished;
        return;
    }
    // The highest frame number lets through every event of this step that is still waiting, so
    // none is left behind when step_ moves on.
    if (!MakeEvents(UINT32_MAX, false)) return;
    SetInputs();
    fed_ = true;
}

bool TapePlayer::Start() {
    const GameHandler* gh = GameHandler::gh.get();
    if (!gh) {
        Fail(State::Failed,
             "the replay failed: scene " + std::to_string(tape_.scene) + " has no level controller to fly the tape in");
        return false;
    }
    // The level and aeroplane must be the taped ones, or the inputs would be flown into a
    // different flight.
    if (gh->LevelNo != tape_.level || gh->PlaneNo != tape_.plane) {
        Fail(State::Failed, "the replay failed: the scene started level " + std::to_string(gh->LevelNo) +
                                " with aeroplane " + std::to_string(gh->PlaneNo) + "; the tape is of level " +
                                std::to_string(tape_.level) + " with aeroplane " + std::to_string(tape_.plane));
        return false;
    }
    scene_ = gh->gameObject->scene();
    state_ = State::Playing;
    return true;
}

// Makes the due events in tape order and stops at the first that is not due, even if a later one
// would be. With events of this step at frames 1 and 3, a call for frame 2 makes the first and
// leaves the second for a later call.
bool TapePlayer::MakeEvents(uint32_t frame, bool betweenOnly) {
    while (nextEvent_ < tape_.events.size()) {
        const FlightTape::Event& e = tape_.events[nextEvent_];
        if (e.step != step_ || e.frame > frame || (betweenOnly && !e.between)) break;
        ++nextEvent_;
        if (!Make(e)) return false;
    }
    return true;
}

// Axis, acceleration and button events go straight to the input and cannot fail. A click or a move
// needs its object in the scene; if that is missing or of the wrong sort, the replay has diverged.
bool TapePlayer::Make(const FlightTape::Event& event) {
    using Kind = FlightTape::Event::Kind;
    if (event.kind == Kind::Axis) {
        VirtualInputManager::SetAxis(event.path, event.value);
        return true;
    }
    if (event.kind == Kind::Acceleration) {
        Input::SetAcceleration(event.acceleration);
        return true;
    }
    if (event.kind == Kind::Button) {
        const bool down = event.value != 0;
        if (VirtualInputManager::GetButton(event.path) != down)
            down ? VirtualInputManager::SetButtonDown(event.path) : VirtualInputManager::SetButtonUp(event.path);
        return true;
    }
    const bool click = event.kind == Kind::Click;
    ObjectFinder::Result found = ObjectFinder::Find(event.path);
    std::string why;
    if (!found.object) {
        why = "is not there (" + found.error + ")";
    } else if (click) {
        Button* button = found.object->GetComponent<Button>();
        if (button && button->Press()) return true;
        why = button ? "does not take the click now" : "is no button";
    } else if (auto* bar = found.object->GetComponent<Scrollbar>()) {
        bar->value(event.value);
        return true;
    } else if (auto* slider = found.object->GetComponent<Slider>()) {
        slider->value(event.value);
        return true;
    } else {
        why = "is no slider or scroll bar";
    }
    Fail(State::Diverged, "the replay diverged at " + Where() + ": the tape " + (click ? "clicks '" : "moves '") +
                              event.path + "', which " + why);
    return false;
}

void TapePlayer::SetInputs() {
    for (const FlightTape::Channel& c : tape_.channels) {
        // Before its first step a channel is left alone, not set to 0.
        if (step_ < c.firstStep) continue;
        const int32_t v = tape_.ValueAt(c, step_);
        if (c.button) {
            // Pressed and Released mark frames for the edges: only a change is made.
            if (!VirtualInputManager::ButtonExists(c.name) && v == 0) continue;
            const bool down = v != 0;
            if (VirtualInputManager::GetButton(c.name) == down) continue;
            if (down)
                VirtualInputManager::SetButtonDown(c.name);
            else
                VirtualInputManager::SetButtonUp(c.name);
        } else {
            // A missing axis reads 0 anyway; setting it would create it before its source does.
            if (!VirtualInputManager::AxisExists(c.name) && v == 0) continue;
            VirtualInputManager::SetAxis(c.name, FlightTape::AxisValue(v));
        }
    }
}

void TapePlayer::FixedStep(float) {
    if (state_ != State::Playing || !fed_) return;
    framesSinceStep_ = 0;
    ++step_;
    // step_ now counts finished steps, so the step just simulated is one less. Poses are numbered
    // by that step, checksums by the count.
    const uint32_t played = step_ - 1;
    if (firstPoseOff_ == FlightTape::kNone && played % FlightTape::kPoseEvery == 0 &&
        played / FlightTape::kPoseEvery < tape_.poses.size())
        if (const GameHandler* gh = GameHandler::gh.get(); gh && gh->CurrentPlane()) {
            const Transform& t = *gh->CurrentPlane()->transform;
            // Both sides are quantised, so they are compared exactly. A difference does not stop
            // the replay; its first step is only kept for the message of a later checksum failure.
            if (!(FlightTape::QuantisePose(t.position(), t.rotation()) == tape_.poses[played / FlightTape::kPoseEvery]))
                firstPoseOff_ = played;
        }
    const uint32_t perSecond = tape_.stepsPerSecond();
    if (step_ % perSecond == 0) {
        const uint32_t second = step_ / perSecond;
        const uint32_t mine = FlightChecksum::Of(GameHandler::gh.get());
        // At 50 steps a second, step_ 50 is compared with checksum 0 and step_ 100 with checksum
        // 1.
        const uint32_t taped = tape_.checksums[second - 1];
        if (mine != taped) {
            std::string where;
            Vector3 tapedAt;
            Quaternion turned;
            if (const GameHandler* gh = GameHandler::gh.get();
                gh && gh->CurrentPlane() && tape_.PoseAt(played, tapedAt, turned))
                where = "; the aeroplane is at " + Describe(gh->CurrentPlane()->transform->position()) +
                        ", the tape had it at " + Describe(tapedAt);
            if (firstPoseOff_ != FlightTape::kNone)
                where += "; its taped pose first differed after step " + std::to_string(firstPoseOff_);
            Fail(State::Diverged, "the replay diverged at simulated second " + std::to_string(second) + " (step " +
                                      std::to_string(step_) + "): state checksum " + Hex(mine) + ", the tape has " +
                                      Hex(taped) + where);
            // Leaves here so that a mismatch on the last step is not overwritten by Finished
            // below.
            return;
        }
        ++matched_;
    }
    if (step_ >= tape_.stepCount) state_ = State::Finished;
}

// Failed is used when the tape could not be played in this scene, Diverged when the game no longer
// did what the tape says.
void TapePlayer::Fail(State state, std::string message) {
    state_ = state;
    message_ = std::move(message);
}

std::string TapePlayer::Where() const {
    const uint32_t perSecond = tape_.stepsPerSecond();
    // Counts the second now being played, from 1: at 50 steps a second, step 49 is in second 1 and
    // step 50 in second 2.
    return "simulated second " + std::to_string(step_ / perSecond + 1) + " (step " + std::to_string(step_) + ")";
}
