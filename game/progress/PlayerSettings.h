#pragma once
// The player's settings in the preference store, each under a key of its own
// with a range and a default. Switches are stored as the integers 0 and 1,
// the rest as floats.
//
// Reads never fail and never write: an absent entry reads as the default; an
// entry that is out of range, not a number, or stored as the other type
// reads as the safe value (the default, except that a damaged consent answer
// counts as refused) and is left as it is until the player sets the setting
// again. Problem() says what is wrong with such an entry, and ReportProblems
// says it once, when a run starts; the readers on the hot paths (the stick,
// the tilt steering, the ghost) stay quiet.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/progress/Setting.h"

class PlayerSettings {
public:
    struct Rule {
        Setting setting;
        std::string_view key;
        bool isSwitch;       // stored as int 0 or 1
        float min, max;      // inclusive
        float defaultValue;  // when absent
        float safeValue;     // when the stored entry is unusable
    };
    static constexpr std::size_t kCount = 7;
    static const std::array<Rule, kCount>& All();
    static const Rule& Of(Setting setting);

    static float Get(Setting setting);
    static bool On(Setting setting) { return Get(setting) != 0.0f; }
    // The stored value when there is one and it is usable.
    static std::optional<float> Stored(Setting setting);
    // Stores `value`, brought into range (a switch: 0 for 0, else 1). Writes
    // nothing when the store already holds exactly that, so a slider dragged
    // frame by frame commits only its changes.
    static void Set(Setting setting, float value);

    // Empty when the entry is absent or usable; else one line naming the key,
    // what it holds, the range and the value used instead.
    static std::string Problem(Setting setting);
    // Logs a warning for each unusable entry; returns how many there were.
    static int ReportProblems();
};
