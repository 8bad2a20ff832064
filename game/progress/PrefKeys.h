#pragma once
// Every key of the preference store and the two scene build indices. Game
// code names a key through these constants (or the holders MyGameConstants and
// Velkor::Constants, which take their values from here), so a key is spelt once. The
// values are the stored keys: existing saved progress is found by them, so
// they never change.

#include <cstdint>
#include <string>
#include <string_view>


namespace PrefKeys {

inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr std::string_view CurrentPlane = "CurrentPlane";
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view Stars = "Stars";
inline constexpr std::string_view UnlockedLevels = "Unlocked_Levels";  // count of open levels, 1 when absent
inline constexpr std::string_view UnlockedPlanesPrefix = "Unlocked_Planes";  // + aeroplane index; 1 = owned
inline constexpr std::string_view PlaneCostPrefix = "PLANE_COST";  // + aeroplane index; the garage's price mirror
inline constexpr std::string_view PlaneBuyTutorial = "PLANE_BUY_TUTORIAL";  // 0 none, 1 due, 2 running
inline constexpr std::string_view ChapterUnlockEffect = "CHAPTER_UNLOCK_EFFECT";  // 0 closed, 1 to show, 2 shown
inline constexpr std::string_view ComingFromGameplay = "COMING_FROM_GAMEPLAY";  // 0 menu, 1 levels, 2 garage
inline constexpr std::string_view WinRewardMultiplier = "WIN_REWARD_MULTIPLIER";  // float, 0 or 0.2
inline constexpr std::string_view ControllerType = "ControllerType";  // 0 unchosen, 1 joystick, 2 tilt
inline constexpr std::string_view ConsentAccepted = "ConsentAccepted";  // 1 once the consent question is answered
// The answer itself: 1 given, 0 refused. Absent after an answer means given,
// which is how stores written before the answer was kept were initialised.
inline constexpr std::string_view ConsentGiven = "CONSENT_GIVEN";
inline constexpr std::string_view AnalyticsInstallId = "ANALYTICS_INSTALL_ID";  // string; sent only with consent
inline constexpr std::string_view DailyBonusDontShowAgain = "DAILY_BONUS_DONT_SHOW_AGAIN";
inline constexpr std::string_view DailyBonusNumber = "DAILY_BONUS_NUMBER_";
inline constexpr std::string_view DailyBonusLastTime = "DAILY_BONUS_LAST_TIME_";
inline constexpr std::string_view GhostsOn = "GHOSTS_ON";  // 1 (or absent): the best flight flies along as a ghost; 0 off
// The settings panel's own (ranges and defaults: PlayerSettings).
inline constexpr std::string_view MusicVolume = "MUSIC_VOLUME";             // float 0..1
inline constexpr std::string_view SoundVolume = "SOUND_VOLUME";             // float 0..1, the effects
inline constexpr std::string_view StickSensitivity = "STICK_SENSITIVITY";   // float 0.5..2
inline constexpr std::string_view InvertPitch = "INVERT_PITCH";             // 1: pushing the stick up climbs
inline constexpr std::string_view PauseOnFocusLoss = "PAUSE_ON_FOCUS_LOSS";  // 1 (or absent): the game stops in the background
inline constexpr std::string_view BestTimePrefix = "BEST_TIME_";  // + level; float, seconds from take-off to finish
inline constexpr std::string_view BestStarsPrefix = "BEST_STARS_";  // + level; most stars taken in one completed flight

// A composed key: the prefix followed by the index in plain decimal digits.
inline std::string Indexed(std::string_view prefix, int32_t index) {
    return std::string(prefix) + std::to_string(index);
}
inline std::string UnlockedPlane(int32_t plane) { return Indexed(UnlockedPlanesPrefix, plane); }
inline std::string PlaneCost(int32_t plane) { return Indexed(PlaneCostPrefix, plane); }
inline std::string BestTime(int32_t level) { return Indexed(BestTimePrefix, level); }
inline std::string BestStars(int32_t level) { return Indexed(BestStarsPrefix, level); }

}  // namespace PrefKeys

namespace SceneIndex {
inline constexpr int MainMenu = 0;
inline constexpr int Gameplay = 1;
}  // namespace SceneIndex
