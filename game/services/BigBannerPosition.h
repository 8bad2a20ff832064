#pragma once

#include <cstdint>

#include "engine/reflect/EnumNames.h"

// Which edge the large banner keeps its margin from.
enum class BigBannerPosition : int32_t { Left = 0, Right = 1 };

REGISTER_ENUM(BigBannerPosition, {BigBannerPosition::Left, "Left"}, {BigBannerPosition::Right, "Right"});
