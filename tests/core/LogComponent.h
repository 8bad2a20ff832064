#pragma once
// A behaviour that records every lifecycle call it receives as "Label.Hook"
// into a shared log, and can react to a hook with a scripted action (to
// reshape the hierarchy from inside a callback).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"

using CallLog = std::vector<std::string>;

class LogComponent : public Behaviour {
public:
    // logFrames: also record FixedUpdate/Update/LateUpdate.
    LogComponent(CallLog* log, std::string label, bool logFrames = false)
        : log_(log), label_(std::move(label)), logFrames_(logFrames) {}

    // Runs after the hook is recorded, every time it is called.
    void On(const std::string& hook, std::function<void()> action) { reactions_[hook] = std::move(action); }
    // Runs after the hook is recorded, the first time only.
    void Once(const std::string& hook, std::function<void()> action) {
        auto fired = std::make_shared<bool>(false);
        On(hook, [fired, action = std::move(action)] {
            if (std::exchange(*fired, true)) return;
            action();
        });
    }
    const std::string& label() const { return label_; }
    void Note(const std::string& text) { log_->push_back(label_ + "." + text); }

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void FixedUpdate() override { RecordFrame("FixedUpdate"); }
    void Update() override { RecordFrame("Update"); }
    void LateUpdate() override { RecordFrame("LateUpdate"); }

private:
    void RecordFrame(const char* hook) {
        if (logFrames_) log_->push_back(label_ + "." + hook);
        React(hook);
    }
    void Record(const char* hook) {
        log_->push_back(label_ + "." + hook);
        React(hook);
    }
    void React(const char* hook) {
        auto it = reactions_.find(hook);
        if (it == reactions_.end()) return;
        std::function<void()> action = it->second;  // the action may replace itself
        action();
    }

    CallLog* log_;
    std::string label_;
    bool logFrames_;
    std::map<std::string, std::function<void()>> reactions_;
};
