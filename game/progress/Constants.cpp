/*
 * Passes the three daily-bonus entries to and from the preference store, each getter supplying the
 * value that stands for an absent entry.
 */
#include "game/progress/Constants.h"

#include "engine/prefs/PlayerPrefs.h"

namespace Velkor {

void Constants::SetDailyBonusDontShowAgain(int32_t v) { PlayerPrefs::SetInt(DAILY_BONUS_DONT_SHOW_AGAIN, v); }
// Reading 1 from an empty store matches what TimeManagement writes once a day has passed.
int32_t Constants::GetDailyBonusDontShowAgain() { return PlayerPrefs::GetInt(DAILY_BONUS_DONT_SHOW_AGAIN, 1); }
void Constants::SetDailyBonusNumber(int32_t v) { PlayerPrefs::SetInt(DAILY_BONUS_NUMBER, v); }
int32_t Constants::GetDailyBonusNumber() { return PlayerPrefs::GetInt(DAILY_BONUS_NUMBER, 0); }
void Constants::SetDailyBonusLastTime(const std::string& v) { PlayerPrefs::SetString(DAILY_BONUS_LAST_TIME, v); }
std::string Constants::GetDailyBonusLastTime() { return PlayerPrefs::GetString(DAILY_BONUS_LAST_TIME, ""); }

}  // namespace Velkor
