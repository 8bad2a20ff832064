/*
 * Each enable re-reads the stored level, sends one pause event and puts up both banners; disabling
 * takes back only the large one.
 */
#include "game/menu/GamePausedLog.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"

void GamePausedLog::OnEnable() {
    AdsUtility::hideBanner();
    // The store counts levels from 0, and an absent entry reads as 0: a stored 2 is reported as
    // "UserPaused_3".
    LevelNo = PlayerPrefs::GetInt(PrefKeys::CurrentLevel, 0) + 1;
    CustomAnalytics::logDesignEvent("UserPaused_" + std::to_string(LevelNo));
    AdsUtility::showBanner(1);
    AdsUtility::showBigBanner(BigBannerPosition::Left);
}

void GamePausedLog::OnDisable() { AdsUtility::hideBigBanner(); }

template <>
const bool ComponentTable<GamePausedLog>::registered =
    ComponentRegistration<GamePausedLog>("GamePausedLog").Field("LevelNo", &GamePausedLog::LevelNo).Commit();
