#pragma once
// The runner's view of the game's SoundManager without its header: the
// manager is found by its registered type name and its sources are read
// through its field table, so the app stays engine-generic. A played sound is
// matched to an effect by the path of the source object that played it.

#include <string>
#include <string_view>

class Component;

class SoundProbe {
public:
    // The SoundManager field behind an effect name (ButtonClick -> buttonClick); null when unknown.
    static const char* FieldForEffect(std::string_view effect);
    // MainMenu -> mainMenu, GamePlay -> gamePlay; null when unknown.
    static const char* FieldForMusic(std::string_view music);
    static std::string EffectNames();
    static std::string MusicNames();

    // The game's manager; tests stand in a type of their own with the same fields.
    static constexpr const char* kManagerType = "SoundManager";

    // The first component of that registered type in the loaded scenes (the
    // surviving one included); null when none.
    static Component* FindManager(std::string_view managerType = kManagerType);
    // Path of the object that the manager's `field` references. False with
    // `error` when there is no manager or the field is empty.
    static bool SourcePath(std::string_view field, std::string& path, std::string& error,
                           std::string_view managerType = kManagerType);
};
