/*
 * Stores the player's level and aeroplane and opens the gameplay scene, passing the choice on
 * through the preference store alone. Choosing a level starts the flight at once, while choosing
 * an aeroplane only updates the label. Both refuse a number outside the scene's counts before
 * anything is written. The label is built from the store, so it must be refreshed after each
 * write.
 */
#include "game/menu/MenuStart.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"
#include "game/presentation/SoundManager.h"

namespace {

// The count itself is outside: with 5, the values 0 to 4 pass. A count of 0 refuses everything.
bool InRange(int32_t value, int32_t count) { return value >= 0 && value < count; }
}  // namespace

void MenuStart::Start() {
    SoundManager::SetMusic(Music::MainMenu, MusicState::Play);
    ShowSelection();
}

void MenuStart::Fly() {
    SoundManager::PlayFX(FX::ButtonClick);
    SceneManager::LoadScene(SceneIndex::Gameplay);
}

void MenuStart::SelectLevel(int32_t level) {
    if (!InRange(level, levelCount)) {
        Debug::LogWarning("MenuStart: level " + std::to_string(level) + " is not one of the " +
                          std::to_string(levelCount) + " levels; the choice is kept");
        return;
    }
    // Must precede Fly, so that the level is stored by the time the scene load is requested.
    PlayerPrefs::SetInt(MyGameConstants::CurrentLevel, level);
    ShowSelection();
    Fly();
}

void MenuStart::SelectPlane(int32_t plane) {
    if (!InRange(plane, planeCount)) {
        Debug::LogWarning("MenuStart: aeroplane " + std::to_string(plane) + " is not one of the " +
                          std::to_string(planeCount) + " aeroplanes; the choice is kept");
        return;
    }
    SoundManager::PlayFX(FX::ButtonClick);
    PlayerPrefs::SetInt(MyGameConstants::CurrentPlane, plane);
    ShowSelection();
}

void MenuStart::ShowSelection() {
    // The label is optional; without it the choices are still stored and only the display is
    // skipped.
    Text* label = selectionText.get();
    if (!label) return;
    // Shown to the player counted from 1; a stored value the scene lacks reads as the first.
    int32_t level = PlayerPrefs::GetInt(MyGameConstants::CurrentLevel, 0);
    int32_t plane = PlayerPrefs::GetInt(MyGameConstants::CurrentPlane, 0);
    // Corrects the local copy for display only; the store keeps its value.
    if (!InRange(level, levelCount)) level = 0;
    if (!InRange(plane, planeCount)) plane = 0;
    const auto index = static_cast<std::size_t>(plane);
    // A missing or empty name falls back to the number counted from 1, so index 2 reads "Aeroplane
    // 3". The size test comes first because the name list may be shorter than planeCount.
    const std::string planeName = index < planeNames.size() && !planeNames[index].empty()
                                      ? planeNames[index]
                                      : "Aeroplane " + std::to_string(plane + 1);
    label->text = "Level " + std::to_string(level + 1) + "  -  " + planeName;
}

namespace {
// The constant exists for its initialiser, which registers the component during static
// initialisation.
const bool registered = ComponentRegistration<MenuStart>("MenuStart")
                            .Field("levelCount", &MenuStart::levelCount)
                            .Field("planeCount", &MenuStart::planeCount)
                            .Field("selectionText", &MenuStart::selectionText)
                            .Field("planeNames", &MenuStart::planeNames)
                            .Op("Fly", &MenuStart::Fly)
                            .Op("SelectLevel", &MenuStart::SelectLevel)
                            .Op("SelectPlane", &MenuStart::SelectPlane)
                            .Commit();
}
