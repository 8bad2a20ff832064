/*
 * Turns one Escape press into one step of the pause flow: open the dialog, else close a settings
 * panel found inside it, else resume.
 */
#include "game/play/BackKeyPause.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/menu/SettingsPanel.h"
#include "game/play/GameHandler.h"

namespace {
// An empty reference counts as not shown, so past the GamePausedbg test in Update that reference
// is known to be non-null.
bool Shown(const Ref<GameObject>& panel) {
    GameObject* go = panel.get();
    return go && go->activeInHierarchy();
}
}  // namespace

void BackKeyPause::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh || Shown(gh->LevelCompbg) || Shown(gh->LevelFailedbg)) return;
    if (!Shown(gh->GamePausedbg)) {
        gh->GamePaused();
        return;
    }
    // The settings open over the pause dialog go back to it first.
    if (auto* settings = gh->GamePausedbg.get()->GetComponentInChildren<SettingsPanel>()) settings->Close();
    else gh->Resume();
}

template <>
const bool ComponentTable<BackKeyPause>::registered = ComponentRegistration<BackKeyPause>("BackKeyPause").Commit();
