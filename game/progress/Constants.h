#pragma once
// Keys of the daily bonus and their typed accessors. The trailing
// underscores belong to the stored keys.

#include <cstdint>
#include <string>

#include "game/progress/PrefKeys.h"

namespace Velkor {

class Constants {
public:
    static inline const std::string DAILY_BONUS_DONT_SHOW_AGAIN {PrefKeys::DailyBonusDontShowAgain};
    static inline const std::string DAILY_BONUS_NUMBER {PrefKeys::DailyBonusNumber};
    static inline const std::string DAILY_BONUS_LAST_TIME {PrefKeys::DailyBonusLastTime};

    static void SetDailyBonusDontShowAgain(int32_t value);
    static int32_t GetDailyBonusDontShowAgain();  // 1 when absent
    static void SetDailyBonusNumber(int32_t value);
    static int32_t GetDailyBonusNumber();  // 0 when absent
    static void SetDailyBonusLastTime(const std::string& value);
    static std::string GetDailyBonusLastTime();  // empty when absent
};

}  // namespace Velkor
