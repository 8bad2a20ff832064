/*
 * Appends a fixed name to a borrowed CallLog whenever a phase method is called. A LogComponent can
 * write to the same log, so the order between system phases and behaviour hooks can be read from
 * one list. The log must outlive the system, which keeps a bare pointer to it.
 */
#pragma once
// An engine system that records each phase the runtime gives it.

#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/core/LogComponent.h"

class RecordingSystem : public EngineSystem {
public:
    explicit RecordingSystem(CallLog* log) : log_(log) {}
    void BeginFrame() override { log_->push_back("BeginFrame"); }
    void BeginFixedStep(float dt) override { log_->push_back("BeginFixedStep"); }
    void FixedStep(float dt) override {
        log_->push_back("FixedStep");
        lastStep = dt;
    }
    void Animate(float dt, float unscaledDt) override { log_->push_back("Animate"); }
    void Render() override { log_->push_back("Render"); }
    void SceneUnloading(Scene& scene) override { log_->push_back("SceneUnloading " + scene.name); }
    void SceneLoading(int buildIndex) override { log_->push_back("SceneLoading " + std::to_string(buildIndex)); }

    // Stays 0 until the first FixedStep, then holds the latest step length.
    float lastStep = 0;

private:
    CallLog* log_;
};
