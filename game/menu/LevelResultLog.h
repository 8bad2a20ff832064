#pragma once
// What the level-complete and failure panels share: when the panel shows,
// banner 1 replaces the top banner, the result is reported with the level as
// the player counts it, and the native ad fills the level controller's
// nativeAdObject; when it goes, the native ad goes too.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"

class LevelResultLog : public Behaviour {
public:
    int32_t LevelNo = 0;  // set by code

    void OnEnable() override;
    void OnDisable() override;

protected:
    explicit LevelResultLog(std::string eventPrefix) : prefix_(std::move(eventPrefix)) {}

private:
    std::string prefix_;  // "UserCompleted_" or "UserFailed_"
};
