#pragma once

#include <cstdint>

#include "engine/reflect/TypeRegistry.h"

// Which way a Slider or Scrollbar grows as its value goes from min to max.
enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

REGISTER_ENUM(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
              {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
              {SliderDirection::TopToBottom, "TopToBottom"});
