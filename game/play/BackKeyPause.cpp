#include "game/play/BackKeyPause.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/play/GameHandler.h"

namespace {
bool Shown(const Ref<GameObject>& panel) {
    GameObject* go = panel.get();
    return go && go->activeInHierarchy();
}
}  // namespace

void BackKeyPause::Update() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    GameHandler* gh = GameHandler::gh.get();
    if (!gh || Shown(gh->LevelCompbg) || Shown(gh->LevelFailedbg)) return;
    if (Shown(gh->GamePausedbg)) gh->Resume();
    else gh->GamePaused();
}

template <>
const bool ComponentTable<BackKeyPause>::registered = ComponentRegistration<BackKeyPause>("BackKeyPause").Commit();
