#pragma once
// How the ad simulator fills rewarded-video requests (--ads): a video is
// always ready, never ready, or ready a few seconds after each request.

#include <optional>
#include <string_view>

enum class AdFill { Fill, None, Slow };

inline std::optional<AdFill> AdFillFromName(std::string_view name) {
    if (name == "fill") return AdFill::Fill;
    if (name == "none") return AdFill::None;
    if (name == "slow") return AdFill::Slow;
    return std::nullopt;
}
