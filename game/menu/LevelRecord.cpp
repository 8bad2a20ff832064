/*
 * On enable, reads the level's stored time and stars and composes one line for the text. The
 * static helpers work on plain values alone and touch no stored state. An absent time is read as
 * -1, which leads to the no-record wording, and absent stars as 0.
 */
#include "game/menu/LevelRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/progress/PrefKeys.h"

namespace {
constexpr const char* kFilledStar = "\u2605";
constexpr const char* kHollowStar = "\u2606";
}  // namespace

std::string LevelRecord::FormatTime(double seconds) {
    // NaN fails every comparison, so the test against zero alone would let it through to the
    // integer conversion below.
    if (!std::isfinite(seconds) || seconds <= 0.0) return "--:--";
    // Whole tenths, truncated: a record is never shown faster than it was flown.
    const long long tenths = static_cast<long long>(std::floor(std::min(seconds, 359999.9) * 10.0));
    char buffer[32];
    // 83.45 s is 834 tenths: 834 / 600 = 1, 83 % 60 = 23 and 834 % 10 = 4. Minutes do not carry
    // into hours, so 3600 s reads 60:00.0.
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld.%lld", tenths / 600, (tenths / 10) % 60, tenths % 10);
    return buffer;
}

std::string LevelRecord::StarLine(int32_t taken, int32_t starCount) {
    const int32_t count = std::clamp(starCount, 0, 10);
    // Clamped after the count, because std::clamp needs an upper bound that is not below the lower
    // one; 5 taken of 3 fills three.
    const int32_t filled = std::clamp(taken, 0, count);
    std::string line;
    for (int32_t i = 0; i < count; ++i) line += i < filled ? kFilledStar : kHollowStar;
    return line;
}

std::string LevelRecord::Line(double bestSeconds, int32_t bestStars, int32_t starCount, bool showTime) {
    const std::string stars = StarLine(bestStars, starCount);
    if (!showTime) return stars;
    const bool flown = std::isfinite(bestSeconds) && bestSeconds > 0.0;
    const std::string time = flown ? "BEST " + FormatTime(bestSeconds) : "NO BEST TIME YET";
    return stars.empty() ? time : time + "   " + stars;
}

void LevelRecord::OnEnable() {
    // A text found here is kept in the field, so later enables skip the lookup.
    if (!text) text = GetComponent<Text>();
    Text* target = text.get();
    if (!target) return;
    const float stored = PlayerPrefs::GetFloat(PrefKeys::BestTime(level), -1.0f);
    const int32_t stars = PlayerPrefs::GetInt(PrefKeys::BestStars(level), 0);
    target->text = Line(static_cast<double>(stored), stars, starCount, showTime);
}

template <>
const bool ComponentTable<LevelRecord>::registered = ComponentRegistration<LevelRecord>("LevelRecord")
                            .Field("level", &LevelRecord::level)
                            .Field("starCount", &LevelRecord::starCount)
                            .Field("showTime", &LevelRecord::showTime)
                            .Field("text", &LevelRecord::text)
                            .Commit();
