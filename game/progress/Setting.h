#pragma once
// The player's settings, by name in scene files (a slider or a switch of the
// settings panel names the one it changes). PlayerSettings gives each its
// key, range and default.

#include <cstdint>

#include "engine/reflect/EnumNames.h"

enum class Setting : int32_t {
    MusicVolume,
    SoundVolume,
    StickSensitivity,
    InvertPitch,
    GhostsOn,
    PauseOnFocusLoss,
    ConsentGiven,
};
REGISTER_ENUM(Setting, {Setting::MusicVolume, "MusicVolume"}, {Setting::SoundVolume, "SoundVolume"},
              {Setting::StickSensitivity, "StickSensitivity"}, {Setting::InvertPitch, "InvertPitch"},
              {Setting::GhostsOn, "GhostsOn"}, {Setting::PauseOnFocusLoss, "PauseOnFocusLoss"},
              {Setting::ConsentGiven, "ConsentGiven"});
