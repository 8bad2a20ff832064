/*
 * Enabling reports the level under the prefix given by the subclass, then requests banner 1 and
 * the native ad; disabling hides the native ad and leaves the banner alone.
 */
#include "game/menu/LevelResultLog.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/play/GameHandler.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"

void LevelResultLog::OnEnable() {
    AdsUtility::hideBanner();
    LevelNo = PlayerPrefs::GetInt(PrefKeys::CurrentLevel, 0) + 1;
    CustomAnalytics::logDesignEvent(prefix_ + std::to_string(LevelNo));
    AdsUtility::showBanner(1);
    // The ad's place belongs to the level controller, so without one no ad is requested.
    if (AdsUtility::adServiceExists())
        if (GameHandler* gh = GameHandler::gh.get())
            AdsUtility::showNativeAd(AdsUtility::NativePlacement, gh->nativeAdObject.get());
}

void LevelResultLog::OnDisable() {
    if (AdsUtility::adServiceExists()) AdsUtility::hideNativeAd(AdsUtility::NativePlacement);
}
