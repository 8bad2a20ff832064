#pragma once
// The display-ad service of the one large banner, beside the mediation
// service. Main thread only.

#include "game/services/AdRect.h"

class IDisplayAdService {
public:
    virtual ~IDisplayAdService() = default;

    // With the same consent flag as the mediation service, once per run.
    virtual void StartDisplayAds(bool consent) {}
    virtual void SetDisplayAdConsent(bool consent) {}
    // In density-independent units from the screen's top-left corner; a
    // second call moves the banner.
    virtual void ShowLargeBanner(const AdRect& units) {}
    virtual void HideLargeBanner() {}
};
