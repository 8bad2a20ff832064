#pragma once

#include <cstdint>

#include "engine/reflect/EnumNames.h"

namespace Velkor {

// What a daily-bonus reward is: coins, or an unlock that grants nothing yet.
enum class BonusType : int32_t { Coins = 0, WeaponUnlock = 1 };

}  // namespace Velkor

REGISTER_ENUM(Velkor::BonusType, {Velkor::BonusType::Coins, "Coins"}, {Velkor::BonusType::WeaponUnlock, "WeaponUnlock"});
