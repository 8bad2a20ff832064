#pragma once
// Runs a scenario script against a started GameApp on the manual clock, 60
// frames per simulated second. A failed `expect`, a timed-out `until` or a
// command that cannot be carried out stops the run with a message naming the
// script file, the line and what was found instead.

#include <cstddef>
#include <map>
#include <string>

#include "app/scenario/ScenarioScript.h"
#include "engine/core/Math.h"

class GameApp;
class GameObject;

class ScenarioRunner {
public:
    struct Outcome {
        bool ok = true;
        std::string message;  // why it failed; empty when ok
    };
    enum class Check { Met, NotMet, Error };

    explicit ScenarioRunner(GameApp& app) : app_(app) {}

    Outcome Run(const ScenarioScript& script);
    // One command; a failure message names neither file nor line.
    Outcome Execute(const ScenarioCommand& command);
    // `found` says what is there instead (or what is wrong, for Error).
    Check Evaluate(const ScenarioCondition& condition, std::string& found);

    int framesRun() const { return framesRun_; }
    // The registered type whose fields name the sound sources (SoundManager).
    void SetSoundManagerType(std::string typeName) { soundManagerType_ = std::move(typeName); }

private:
    Outcome Perform(const ScenarioCommand& command);
    Outcome Frames(long long count);
    Outcome Until(const ScenarioCommand& command);
    Outcome Expect(const ScenarioCommand& command);
    Outcome Click(const std::string& path);
    Outcome Drag(const std::string& path, Vector2 delta);
    Outcome Release();
    Outcome Key(const std::string& name);
    Outcome SetPref(const ScenarioCommand& command);
    Outcome DeletePref(const std::string& key);
    Outcome Screenshot(const std::string& path);
    Outcome Memory(const std::string& label);
    Check EvaluateOne(const ScenarioCondition& c, std::string& found);

    Check Activity(const ScenarioCondition& c, std::string& found);
    Check SceneIs(const ScenarioCondition& c, std::string& found);
    Check TextIs(const ScenarioCondition& c, std::string& found);
    Check PrefIs(const ScenarioCondition& c, std::string& found);
    Check TimeScaleIs(const ScenarioCondition& c, std::string& found);
    Check SoundPlayed(const ScenarioCondition& c, std::string& found);
    Check MusicPlaying(const ScenarioCondition& c, std::string& found);
    Check FieldIs(const ScenarioCondition& c, std::string& found);

    GameApp& app_;
    int framesRun_ = 0;
    std::string soundManagerType_ = "SoundManager";
    std::map<std::string, std::size_t> soundCursor_;  // per effect: plays already looked at
    bool dragging_ = false;
    Vector2 dragPosition_{0, 0};  // screen pixels of the held finger
};
