/*
 * Converts between local wall-clock ticks and the stored text, which holds UTC. Format subtracts
 * the zone's offset and packs the ticks under the marker bits; Parse checks the marker, unpacks
 * and adds the offset back.
 */
#include "game/progress/DateTimeText.h"

#include <charconv>
#include <ctime>

#include "game/progress/WallClock.h"

namespace Velkor {

namespace {
constexpr uint64_t kLocalMarker = uint64_t{1} << 63;
constexpr uint64_t kTickMask = (uint64_t{1} << 62) - 1;
constexpr int64_t kTickWrap = int64_t{1} << 62;
}  // namespace

int64_t DateTimeText::UtcOffsetAt(int64_t utcTicks) {
    // time_t covers every moment the game can meet; clamp the rest.
    int64_t seconds = (utcTicks - UnixEpochTicks) / TicksPerSecond;
    if (seconds < -(int64_t{1} << 40)) seconds = -(int64_t{1} << 40);
    if (seconds > (int64_t{1} << 40)) seconds = int64_t{1} << 40;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // If the zone lookup fails, local time is taken to be UTC.
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

int64_t DateTimeText::NowLocal() {
    int64_t utc = WallClock::NowUtcTicks();
    return utc + UtcOffsetAt(utc);
}

std::string DateTimeText::Format(int64_t localTicks) {
    int64_t utc = localTicks - UtcOffsetAt(WallClock::NowUtcTicks());
    // Keeps a moment before year 1 within the 62 bits: -1 is stored as 2^62 - 1, which Parse turns
    // back into -1.
    if (utc < 0) utc += kTickWrap;
    uint64_t bits = (static_cast<uint64_t>(utc) & kTickMask) | kLocalMarker;
    return std::to_string(static_cast<int64_t>(bits));
}

std::optional<int64_t> DateTimeText::Parse(std::string_view text) {
    int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be the number; trailing characters make it unreadable.
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    uint64_t bits = static_cast<uint64_t>(value);
    // Plain positive numbers fail here, as their bit 63 is clear.
    if ((bits >> 62) != 0b10) return std::nullopt;
    int64_t utc = static_cast<int64_t>(bits & kTickMask);
    // A tick count that was negative was stored with 2^62 added.
    if (utc > kTickWrap / 2) utc -= kTickWrap;
    return utc + UtcOffsetAt(utc);
}

}  // namespace Velkor
