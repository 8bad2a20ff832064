/*
 * Wires the ad simulator and the analytics file into the two static facades, and clears both
 * again.
 */
#include "game/services/LocalServices.h"

#include "game/services/AdSimulator.h"
#include "game/services/AdSimulatorOverlay.h"
#include "game/services/AdsUtility.h"
#include "game/services/AnalyticsFileSink.h"
#include "game/services/CustomAnalytics.h"

std::shared_ptr<AdSimulator> LocalServices::Install(AdFill fill, const std::optional<std::string>& dataDir,
                                                    bool withOverlay) {
    auto simulator = std::make_shared<AdSimulator>(fill);
    AdsUtility::Reset();
    // One object serves all three ad interfaces, so they share its state. The Reset before it
    // drops whatever an earlier run installed.
    AdsUtility::Install(simulator, simulator, simulator);
    CustomAnalytics::Install(dataDir ? std::make_shared<AnalyticsFileSink>(*dataDir) : nullptr);
    if (withOverlay) AdSimulatorOverlay::Create(simulator);
    return simulator;
}

void LocalServices::Uninstall() {
    AdsUtility::Reset();
    CustomAnalytics::Reset();
}
