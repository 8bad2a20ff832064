/*
 * Converts keys to names and back through a table indexed by the enum's value, so kNames must
 * follow the order of Key exactly. The reverse lookup is a linear, case-sensitive search of that
 * table, then of the aliases.
 */
#include "engine/input/Key.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kNames = {
    "None", "Escape", "Return", "Space", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "JoystickA", "JoystickB", "JoystickX", "JoystickY", "JoystickBack", "JoystickStart",
    "JoystickLeftShoulder", "JoystickRightShoulder",
    "JoystickDPadUp", "JoystickDPadDown", "JoystickDPadLeft", "JoystickDPadRight",
};
// The array's size comes from Key::Count, so a name left out leaves a null last entry and fails
// here. Swapped names are not noticed.
static_assert(kNames[kNames.size() - 1] != nullptr, "every key has a name");

constexpr std::pair<const char*, Key> kAliases[] = {
    {"Up", Key::UpArrow}, {"Down", Key::DownArrow}, {"Left", Key::LeftArrow},
    {"Right", Key::RightArrow}, {"Enter", Key::Return}, {"Back", Key::Escape},
};
}  // namespace

std::string_view KeyName(Key key) {
    // A negative value wraps to a huge index and so also yields "None".
    auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Skips slot 0, so the text "None" comes back empty.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<Key>(i);
    for (const auto& [alias, key] : kAliases)
        if (name == alias) return key;
    return std::nullopt;
}
