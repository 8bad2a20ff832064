/*
 * Keeps a single lasting timekeeper and works out whether a daily bonus is due. Awake settles
 * which object is the instance, then measures the time since the last collection. The check can
 * also be called by name through its registered operation; it repairs unusable bonus entries and
 * may raise the due flag, but never clears it.
 */
#include "game/progress/TimeManagement.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/ComponentRegistration.h"
#include "game/progress/Constants.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/PrefKeys.h"

namespace Velkor {

void TimeManagement::Awake() {
    if (!instance) {
        // Only the first timekeeper resets this entry, so a later menu load still finds what
        // gameplay left in it.
        PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 0);
        instance = this;
        DontDestroyOnLoad(gameObject);
    } else if (instance.get() != this) {
        Destroy(gameObject);
    }
    GetTheTimeDifference();
}

void TimeManagement::GetTheTimeDifference() {
    currentDate = DateTimeText::NowLocal();
    // With no usable stored moment the span stays at about zero, so the test at the end does not
    // raise the flag.
    int64_t lastCollection = DateTimeText::NowLocal();
    if (PlayerPrefs::HasKey(Constants::DAILY_BONUS_LAST_TIME)) {
        const std::string stored = Constants::GetDailyBonusLastTime();
        if (std::optional<int64_t> parsed = DateTimeText::Parse(stored)) {
            lastCollection = *parsed;
        } else {
            // Nothing can continue a streak from an unreadable moment: start the row again.
            Debug::LogWarning("the stored daily-bonus time '" + stored +
                              "' is not a date-time; the daily bonus starts again from its first reward");
            // With the entry gone, the next check does not warn about it again.
            PlayerPrefs::DeleteKey(Constants::DAILY_BONUS_LAST_TIME);
            Constants::SetDailyBonusDontShowAgain(1);
        }
    } else if (Constants::GetDailyBonusDontShowAgain() == 0) {
        // Collected, yet no moment of it is kept: the end of a cycle saved by an
        // earlier version, which nothing would ever offer again.
        Constants::SetDailyBonusDontShowAgain(1);
    }
    bonusTimeDifference = currentDate - lastCollection;
    // A span of 25 hours is one whole day and raises the flag; 23 hours, or a clock set back,
    // leaves it alone.
    if (WholeDays(bonusTimeDifference) > 0) Constants::SetDailyBonusDontShowAgain(1);
}

int64_t TimeManagement::WholeDays(int64_t spanTicks) { return spanTicks / DateTimeText::TicksPerDay; }

}  // namespace Velkor

using Velkor::TimeManagement;

template <>
const bool ComponentTable<TimeManagement>::registered = ComponentRegistration<TimeManagement>("TimeManagement")
                            .Op("GetTheTimeDifference", &TimeManagement::GetTheTimeDifference)
                            .Commit();
