/*
 * Hands the registered position to AdsUtility on enable and hides the banner on disable; a changed
 * position is passed on at the next enable.
 */
#include "game/menu/BigBannerManager.h"

#include "engine/reflect/ComponentRegistration.h"
#include "game/services/AdsUtility.h"

void BigBannerManager::OnEnable() { AdsUtility::showBigBanner(position); }

void BigBannerManager::OnDisable() { AdsUtility::hideBigBanner(); }

template <>
const bool ComponentTable<BigBannerManager>::registered =
    ComponentRegistration<BigBannerManager>("BigBannerManager").Field("position", &BigBannerManager::position).Commit();
