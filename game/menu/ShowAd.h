#pragma once
// An interstitial that comes with a panel: shown `delay` real seconds after
// the object is enabled (unless it is disabled first), and/or at once when
// it is disabled.

#include <cstdint>

#include "engine/core/Behaviour.h"

class ShowAd : public Behaviour {
public:
    int32_t sceneIndex = 0;  // placement index
    float delay = 0;         // real seconds
    bool isOnEnable = false;
    bool isOnDisable = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ShowAfterDelay();
};
