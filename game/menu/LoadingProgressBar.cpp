/*
 * Polls the menu controller after each update and copies its load state into the bar and the
 * frame; no progress is kept here.
 */
#include "game/menu/LoadingProgressBar.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "game/menu/MMScript.h"

void LoadingProgressBar::OnEnable() {
    if (!fill) fill = GetComponent<Image>();
    // Run at once, so that a fill left from earlier is replaced on enabling.
    LateUpdate();
}

void LoadingProgressBar::LateUpdate() {
    MMScript* menu = MMScript::mm.get();
    // Without a menu this is false and the fill below is 0.
    const bool loading = menu && menu->isLoading();
    // Switches the frame only when its state differs.
    if (GameObject* f = frame.get(); f && f->activeSelf() != loading) f->SetActive(loading);
    if (Image* bar = fill.get()) bar->fillAmount = menu ? menu->LoadingProgress() : 0.0f;
}

template <>
const bool ComponentTable<LoadingProgressBar>::registered = ComponentRegistration<LoadingProgressBar>("LoadingProgressBar")
                            .Field("fill", &LoadingProgressBar::fill)
                            .Field("frame", &LoadingProgressBar::frame)
                            .Commit();
