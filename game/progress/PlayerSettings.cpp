/*
 * Reads, writes and checks the settings by one table of rules, so a key, range or default is
 * changed in a single row. Read sorts an entry into absent, usable or unusable; Get, Stored and
 * Problem each turn that result into their own answer. Set is the one method here that writes, and
 * it brings the value into range first.
 */
#include "game/progress/PlayerSettings.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Math.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/PrefKeys.h"

namespace {
// A float as people write it: 1.5, not 1.500000.
std::string Figure(float v) {
    std::string s = std::to_string(v);
    if (s.find('.') == std::string::npos) return s;  // inf, nan
    // The decimal point stops the stripping, so 100.000000 becomes "100." and then "100", never
    // "1".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

enum class Reading { Absent, Usable, Unusable };

// What the entry holds, as the setting's type; `text` describes an unusable one.
Reading Read(const PlayerSettings::Rule& rule, float& value, std::string* text) {
    if (!PlayerPrefs::HasKey(rule.key)) return Reading::Absent;
    if (rule.isSwitch) {
        // The key is known to exist, so getting this fallback back means the entry could not be
        // read as an integer. It lies outside 0 and 1, so it can't pass for a usable switch.
        constexpr int32_t kNotAnInt = std::numeric_limits<int32_t>::min();
        const int32_t stored = PlayerPrefs::GetInt(rule.key, kNotAnInt);
        if (stored == 0 || stored == 1) {
            value = static_cast<float>(stored);
            return Reading::Usable;
        }
        if (text) *text = stored == kNotAnInt ? "a value that is not an integer" : std::to_string(stored);
        return Reading::Unusable;
    }
    // NaN serves as the fallback because it fails the finite test below, whatever the rule's range
    // is.
    const float stored = PlayerPrefs::GetFloat(rule.key, std::numeric_limits<float>::quiet_NaN());
    if (std::isfinite(stored) && stored >= rule.min && stored <= rule.max) {
        value = stored;
        return Reading::Usable;
    }
    if (text) *text = std::isnan(stored) ? "a value that is not a number" : Figure(stored);
    return Reading::Unusable;
}
}  // namespace

// A new setting needs a row here and a higher kCount. Too many rows do not compile; too few leave
// a zeroed row with an empty key, which ReportProblems would still visit.
const std::array<PlayerSettings::Rule, PlayerSettings::kCount>& PlayerSettings::All() {
    // The volumes' defaults are the sound manager's own; a store from before
    // the consent answer was kept holds only that it was given.
    static const std::array<Rule, kCount> rules{{
        {Setting::MusicVolume, PrefKeys::MusicVolume, false, 0.0f, 1.0f, 0.6f, 0.6f},
        {Setting::SoundVolume, PrefKeys::SoundVolume, false, 0.0f, 1.0f, 0.8f, 0.8f},
        {Setting::StickSensitivity, PrefKeys::StickSensitivity, false, 0.5f, 2.0f, 1.0f, 1.0f},
        {Setting::InvertPitch, PrefKeys::InvertPitch, true, 0.0f, 1.0f, 0.0f, 0.0f},
        {Setting::GhostsOn, PrefKeys::GhostsOn, true, 0.0f, 1.0f, 1.0f, 1.0f},
        {Setting::PauseOnFocusLoss, PrefKeys::PauseOnFocusLoss, true, 0.0f, 1.0f, 1.0f, 1.0f},
        {Setting::ConsentGiven, PrefKeys::ConsentGiven, true, 0.0f, 1.0f, 1.0f, 0.0f},
    }};
    return rules;
}

const PlayerSettings::Rule& PlayerSettings::Of(Setting setting) {
    for (const Rule& rule : All())
        if (rule.setting == setting) return rule;
    return All()[0];  // unreachable: every Setting has a row
}

std::optional<float> PlayerSettings::Stored(Setting setting) {
    float value = 0;
    // Absent and unusable entries both give nothing, so a caller that must tell them apart needs
    // Problem as well.
    if (Read(Of(setting), value, nullptr) == Reading::Usable) return value;
    return std::nullopt;
}

float PlayerSettings::Get(Setting setting) {
    const Rule& rule = Of(setting);
    float value = 0;
    switch (Read(rule, value, nullptr)) {
        case Reading::Usable: return value;
        case Reading::Absent: return rule.defaultValue;
        case Reading::Unusable: break;
    }
    return rule.safeValue;
}

void PlayerSettings::Set(Setting setting, float value) {
    const Rule& rule = Of(setting);
    if (rule.isSwitch) {
        const int32_t on = value != 0.0f ? 1 : 0;
        // The fallback -1 equals neither switch value, so an entry of another type is overwritten
        // even when the key exists.
        if (!PlayerPrefs::HasKey(rule.key) || PlayerPrefs::GetInt(rule.key, -1) != on) PlayerPrefs::SetInt(rule.key, on);
        return;
    }
    // For StickSensitivity 3.0 is stored as 2.0, while NaN or infinity is stored as the default
    // 1.0.
    const float v = std::isfinite(value) ? Mathf::Clamp(value, rule.min, rule.max) : rule.defaultValue;
    const float before = PlayerPrefs::GetFloat(rule.key, std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to every number, so an entry that is missing or not a float is always
    // written.
    if (before != v) PlayerPrefs::SetFloat(rule.key, v);
}

std::string PlayerSettings::Problem(Setting setting) {
    const Rule& rule = Of(setting);
    float value = 0;
    std::string held;
    if (Read(rule, value, &held) != Reading::Unusable) return {};
    const std::string range = rule.isSwitch ? "0 or 1" : Figure(rule.min) + " to " + Figure(rule.max);
    return "the stored setting " + std::string(rule.key) + " holds " + held + ", not " + range + "; using " +
           Figure(rule.safeValue) + " until it is set again";
}

int PlayerSettings::ReportProblems() {
    int count = 0;
    for (const Rule& rule : All()) {
        // Each entry is read afresh, so one set again since the last call is no longer counted.
        const std::string problem = Problem(rule.setting);
        if (problem.empty()) continue;
        Debug::LogWarning(problem);
        ++count;
    }
    return count;
}
