#include "game/menu/ExitAd.h"

#include "engine/input/Input.h"
#include "engine/reflect/ComponentRegistration.h"
#include "game/services/AdsUtility.h"

void ExitAd::Update() {
    if (Input::GetKeyDown(Key::Escape)) AdsUtility::showExitAd();
}

template <>
const bool ComponentTable<ExitAd>::registered = ComponentRegistration<ExitAd>("ExitAd").Commit();
