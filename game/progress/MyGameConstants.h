#pragma once
// Names of the main progress entries of the preference store. Only the
// static members are used; the component exists so scenes can carry it.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/progress/PrefKeys.h"

class MyGameConstants : public Behaviour {
public:
    static inline const std::string CurrentPlane{PrefKeys::CurrentPlane};
    static inline const std::string CurrentLevel{PrefKeys::CurrentLevel};
    // Never used as a key: the open-level count lives under "Unlocked_Levels".
    static inline const std::string UnlockedLevels = "UnlockedLevels";
    static inline const std::string Coins{PrefKeys::Coins};
    static inline const std::string Stars{PrefKeys::Stars};

    static int32_t GetCoins();
    static void SetCoins(int32_t coins);
};
