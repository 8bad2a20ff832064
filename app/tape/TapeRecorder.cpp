#include "app/tape/TapeRecorder.h"

#include <algorithm>

#include "app/tape/FlightChecksum.h"
#include "app/tape/TapeFile.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/controls/VirtualInputManager.h"
#include "game/play/GameHandler.h"

namespace {
// A well-spread 32-bit seed for the n-th scene load of a run (splitmix64's finaliser).
uint32_t SeedOfLoad(uint32_t runSeed, uint32_t load) {
    uint64_t z = (static_cast<uint64_t>(runSeed) << 32 | load) + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<uint32_t>(z ^ (z >> 31));
}

const Rigidbody* BodyOf(const GameHandler& gh) {
    const GameObject* plane = gh.CurrentPlane();
    return plane ? plane->GetComponent<Rigidbody>() : nullptr;
}
}  // namespace

TapeRecorder::TapeRecorder(uint32_t runSeed) : runSeed_(runSeed), renderedFrame_(Time::frameCount()) {}

void TapeRecorder::ClearListeners() {
    began_.clear();
    ended_.clear();
}

void TapeRecorder::Clicked(const std::string& path) { Heard(FlightTape::Event::Kind::Click, path, 0); }

void TapeRecorder::Moved(const std::string& path, float value) { Heard(FlightTape::Event::Kind::Value, path, value); }

// Between frames (a script, the autopilot) it takes effect before the next
// frame begins; in a frame's input phase (a pointer), as that frame begins;
// later in a frame, as the next one begins. Either way it is the frame after
// the ones counted so far.
void TapeRecorder::Heard(FlightTape::Event::Kind kind, const std::string& path, float value) {
    const bool between = Time::frameCount() == renderedFrame_;
    pending_.push_back({0, framesSinceStep_ + 1, kind, between, path, value});
}

void TapeRecorder::BeginFrame() {
    ++framesSinceStep_;
    frameScale_ = Time::timeScale();
}

// A frame of a slowed world that runs no step may act on what it reads (a
// tutorial frozen until the stick is down): its inputs go on tape. At full
// speed the next step, a frame away, carries them.
void TapeRecorder::Render() {
    renderedFrame_ = Time::frameCount();
    if (!recording_ || framesSinceStep_ == 0 || !(frameScale_ < 1.0f)) return;
    // Set before the frame began, as the device gave it: the tilt steering reads it in its Update.
    const Vector3 g = Input::acceleration();
    if (!accelerationTaped_ || g != fedAcceleration_)
        tape_.events.push_back(
            {tape_.stepCount, framesSinceStep_, FlightTape::Event::Kind::Acceleration, true, {}, 0, g});
    fedAcceleration_ = g;
    accelerationTaped_ = true;
    TapeFrameInputs(framesSinceStep_, FrameInputs());
}

// Per channel, what a reader finds now; a channel no longer registered reads 0.
std::vector<float> TapeRecorder::FrameInputs() const {
    std::vector<float> values;
    values.reserve(tape_.channels.size());
    for (const FlightTape::Channel& c : tape_.channels) {
        if (c.button)
            values.push_back(VirtualInputManager::ButtonExists(c.name) && VirtualInputManager::GetButton(c.name) ? 1
                                                                                                                 : 0);
        else
            values.push_back(VirtualInputManager::AxisExists(c.name) ? VirtualInputManager::GetAxis(c.name) : 0);
    }
    return values;
}

void TapeRecorder::TapeFrameInputs(uint32_t frame, const std::vector<float>& values) {
    for (std::size_t i = 0; i < values.size() && i < fed_.size(); ++i) {
        if (values[i] == fed_[i]) continue;
        const FlightTape::Channel& c = tape_.channels[i];
        tape_.events.push_back({tape_.stepCount, frame,
                                c.button ? FlightTape::Event::Kind::Button : FlightTape::Event::Kind::Axis, false,
                                c.name, values[i]});
        fed_[i] = values[i];
    }
}

void TapeRecorder::Stop() {
    if (recording_) End();
}

void TapeRecorder::SceneLoading(int buildIndex) {
    Stop();
    loadedSeed_ = SeedOfLoad(runSeed_, ++loads_);
    Random::InitState(loadedSeed_);
    loadedPrefs_.clear();
    for (auto& [key, value] : PlayerPrefs::Entries()) loadedPrefs_.push_back({key, value});
    loadedIndex_ = buildIndex;
    armed_ = true;
    // What was clicked in the scene before belongs to no flight.
    pending_.clear();
    framesSinceStep_ = 0;
}

void TapeRecorder::SceneUnloading(Scene& scene) {
    if (recording_ && &scene == tapeScene_) End();
}

void TapeRecorder::BeginFixedStep(float) {
    if (armed_) {
        armed_ = false;
        GameHandler* gh = GameHandler::gh.get();
        if (gh && gh->gameObject->scene() && gh->gameObject->scene()->buildIndex == loadedIndex_) Begin();
    }
    if (!recording_) return;
    if (tape_.stepCount >= TapeFile::kMaxSteps) {
        if (!fullReported_)
            Debug::LogWarning("the flight tape is full (" + std::to_string(TapeFile::kMaxSteps) +
                              " steps); taping stops here");
        fullReported_ = true;
        End();
        return;
    }
    for (FlightTape::Event& e : pending_) {
        e.step = tape_.stepCount;
        tape_.events.push_back(std::move(e));
    }
    pending_.clear();
    TapeInputs();
}

void TapeRecorder::Begin() {
    const GameHandler& gh = *GameHandler::gh.get();
    tape_ = FlightTape{};
    tape_.scene = loadedIndex_;
    tape_.level = gh.LevelNo;
    tape_.plane = gh.PlaneNo;
    tape_.seed = loadedSeed_;
    tape_.stepSeconds = Time::fixedDeltaTime();
    tape_.channels.reserve(FlightTape::kMaxChannels);
    tape_.poses.reserve(FlightTape::PoseCount(kReservedSteps));
    tape_.prefs = std::move(loadedPrefs_);
    loadedPrefs_.clear();
    tapeScene_ = gh.gameObject->scene();
    fed_.clear();
    accelerationTaped_ = false;
    fullReported_ = channelsFullReported_ = false;
    recording_ = true;
    for (const Listener& l : std::vector<Listener>(began_)) l(tape_);
}

FlightTape::Channel* TapeRecorder::ChannelFor(const std::string& name, bool button) {
    for (FlightTape::Channel& c : tape_.channels)
        if (c.button == button && c.name == name) return &c;
    if (tape_.channels.size() >= FlightTape::kMaxChannels) {
        if (!channelsFullReported_)
            Debug::LogWarning("the flight tape has room for " + std::to_string(FlightTape::kMaxChannels) +
                              " input channels; '" + name + "' and any after it are not taped, so a replay may differ");
        channelsFullReported_ = true;
        return nullptr;
    }
    tape_.channels.push_back({name, button, tape_.stepCount, {}});
    tape_.channels.back().values.reserve(kReservedSteps);
    fed_.push_back(0);
    return &tape_.channels.back();
}

void TapeRecorder::TapeInputs() {
    for (const std::string& name : VirtualInputManager::AxisNames()) {
        FlightTape::Channel* c = ChannelFor(name, false);
        if (!c) continue;
        const int32_t q = FlightTape::QuantiseAxis(VirtualInputManager::GetAxis(name));
        VirtualInputManager::SetAxis(name, FlightTape::AxisValue(q));
        c->values.push_back(q);
    }
    for (const std::string& name : VirtualInputManager::ButtonNames())
        if (FlightTape::Channel* c = ChannelFor(name, true))
            c->values.push_back(VirtualInputManager::GetButton(name) ? 1 : 0);
    // A channel that is no longer registered reads as a new one would: 0.
    for (std::size_t i = 0; i < tape_.channels.size(); ++i) {
        FlightTape::Channel& c = tape_.channels[i];
        if (c.values.size() < tape_.stepCount + 1 - c.firstStep) c.values.push_back(0);
        fed_[i] = c.button ? static_cast<float>(c.values.back()) : FlightTape::AxisValue(c.values.back());
    }
}

void TapeRecorder::FixedStep(float) {
    framesSinceStep_ = 0;
    if (!recording_) return;
    const uint32_t step = tape_.stepCount++;
    const GameHandler* gh = GameHandler::gh.get();
    const GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    if (step % FlightTape::kPoseEvery == 0) {
        if (plane)
            tape_.poses.push_back(FlightTape::QuantisePose(plane->transform->position(), plane->transform->rotation()));
        else
            tape_.poses.push_back(tape_.poses.empty() ? FlightTape::Pose{} : tape_.poses.back());
    }
    if (gh && tape_.releaseStep == FlightTape::kNone)
        if (const Rigidbody* body = BodyOf(*gh); body && !body->isKinematic()) tape_.releaseStep = step;
    if (gh && tape_.finishStep == FlightTape::kNone && gh->CompletionStarted()) tape_.finishStep = step;
    const uint32_t perSecond = tape_.stepsPerSecond();
    if ((step + 1) % perSecond == 0) tape_.checksums.push_back(FlightChecksum::Of(gh));
    // A second on, the celebration has not yet slowed the game to a near stop.
    if (tape_.finishStep != FlightTape::kNone && step >= tape_.finishStep + perSecond) End();
}

void TapeRecorder::End() {
    recording_ = false;
    tapeScene_ = nullptr;
    // A tape stopped between a step's inputs and its end keeps whole steps only.
    for (FlightTape::Channel& c : tape_.channels) {
        const std::size_t whole = tape_.stepCount >= c.firstStep ? tape_.stepCount - c.firstStep : 0;
        if (c.values.size() > whole) c.values.resize(whole);
    }
    std::erase_if(tape_.channels,
                  [&](const FlightTape::Channel& c) { return c.firstStep >= tape_.stepCount && c.values.empty(); });
    std::erase_if(tape_.events, [&](const FlightTape::Event& e) { return e.step >= tape_.stepCount; });
    // In the order a replay meets them: by step, then frame, what came between frames first.
    std::stable_sort(tape_.events.begin(), tape_.events.end(),
                     [](const FlightTape::Event& a, const FlightTape::Event& b) {
                         if (a.step != b.step) return a.step < b.step;
                         if (a.frame != b.frame) return a.frame < b.frame;
                         return a.between && !b.between;
                     });
    for (const Listener& l : std::vector<Listener>(ended_)) l(tape_);
}
