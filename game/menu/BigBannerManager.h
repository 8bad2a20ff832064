#pragma once
// The large banner, shown while the object is enabled.

#include "engine/core/Behaviour.h"
#include "game/services/BigBannerPosition.h"

class BigBannerManager : public Behaviour {
public:
    BigBannerPosition position = BigBannerPosition::Left;

    void OnEnable() override;
    void OnDisable() override;
};
