#pragma once
// The main menu's top banner (placement 0), held back until the consent
// dialog has initialised the services in this menu scene. Its ShowAd is for
// buttons that bring an interstitial.

#include <cstdint>

#include "engine/core/Behaviour.h"

class AdsCaller : public Behaviour {
public:
    void Start() override;
    void ShowAd(int32_t index);

private:
    Routine ShowBannerWhenInitialised();
};
