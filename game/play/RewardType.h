/*
 * Gives each purpose of a rewarded video a fixed 32-bit value and registers its name with the
 * reflection code.
 */
#pragma once

#include <cstdint>

#include "engine/reflect/EnumNames.h"

// What a rewarded video was asked for.
enum class RewardType : int32_t { Coins = 0, RewardPercentage = 1, Revive = 2, DoubleReward = 3 };

REGISTER_ENUM(RewardType, {RewardType::Coins, "Coins"}, {RewardType::RewardPercentage, "RewardPercentage"},
              {RewardType::Revive, "Revive"}, {RewardType::DoubleReward, "DoubleReward"});
