/*
 * Hides the banner if the menu is already initialised, then starts a coroutine that checks once
 * per frame and shows banner 0 when the menu is ready.
 */
#include "game/menu/AdsCaller.h"

#include "engine/reflect/ComponentRegistration.h"
#include "game/menu/MMScript.h"
#include "game/services/AdsUtility.h"

namespace {
// A missing MMScript counts as not ready, so the coroutine keeps waiting.
bool MenuInitialised() {
    MMScript* mm = MMScript::mm.get();
    return mm && mm->isInitialized;
}
}  // namespace

void AdsCaller::Start() {
    if (MenuInitialised()) AdsUtility::hideBanner();
    StartCoroutine(ShowBannerWhenInitialised());
}

Routine AdsCaller::ShowBannerWhenInitialised() {
    while (!MenuInitialised()) co_await NextFrame();
    AdsUtility::showBanner(0);
}

void AdsCaller::ShowAd(int32_t index) { AdsUtility::showAd(index); }

template <>
const bool ComponentTable<AdsCaller>::registered =
    ComponentRegistration<AdsCaller>("AdsCaller").Op("ShowAd", &AdsCaller::ShowAd).Commit();
