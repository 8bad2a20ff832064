#pragma once
// The back ends of a local run: the ad simulator behind the three ad
// interfaces, with its overlay canvas, and the analytics file in the data
// folder. What the executable installs when no real SDK is there.

#include <memory>
#include <optional>
#include <string>

#include "game/services/AdFill.h"

class AdSimulator;

class LocalServices {
public:
    // Installs both facades' services. Without a data folder (a run kept in
    // memory) events reach the debug log only. The overlay needs a runtime.
    static std::shared_ptr<AdSimulator> Install(AdFill fill, const std::optional<std::string>& dataDir,
                                                bool withOverlay = true);
    static void Uninstall();
};
