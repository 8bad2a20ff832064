#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/menu/BonusType.h"

class Button;

namespace Velkor {

// One reward of the daily-bonus cycle, set in the scene.
struct Bonus {
    BonusType bonusType = BonusType::Coins;
    int32_t integer = 0;     // the amount
    Ref<Button> bonusButton; // the reward's card; its image and the images below it are tinted
};

}  // namespace Velkor
