/*
 * On Escape, searches the object trees of all loaded scenes for a SettingsPanel and closes the
 * first one found; if there is none, it asks AdsUtility for the exit ad.
 */
#include "game/menu/ExitAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/reflect/ComponentRegistration.h"
#include "game/menu/SettingsPanel.h"
#include "game/services/AdsUtility.h"

void ExitAd::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    // An open settings panel is closed first, as a back key goes back.
    for (const auto& scene : Runtime::Current().loadedScenes())
        for (GameObject* root : scene->rootObjects())
            if (auto* settings = root->GetComponentInChildren<SettingsPanel>()) {
                settings->Close();
                // Returning here keeps the same key press from also opening the exit dialog.
                return;
            }
    AdsUtility::showExitAd();
}

template <>
const bool ComponentTable<ExitAd>::registered = ComponentRegistration<ExitAd>("ExitAd").Commit();
