/*
 * Requests a banner for sceneIndex after a wait counted from enabling, at once on disabling, or
 * both, as the two flags are checked separately. sceneIndex is read when the request is made, so a
 * value changed during the wait is the one used.
 */
#include "game/menu/ShowBanner.h"

#include "engine/reflect/ComponentRegistration.h"
#include "game/services/AdsUtility.h"

void ShowBanner::OnEnable() {
    if (isOnEnable) StartCoroutine(ShowAfterDelay());
}

void ShowBanner::OnDisable() {
    if (isOnDisable) AdsUtility::showBanner(sceneIndex);
}

// Real time: a pause, which all but stops game time, does not hold it back.
Routine ShowBanner::ShowAfterDelay() {
    co_await WaitForSecondsRealtime(delay);
    AdsUtility::showBanner(sceneIndex);
}

template <>
const bool ComponentTable<ShowBanner>::registered = ComponentRegistration<ShowBanner>("ShowBanner")
                            .Field("sceneIndex", &ShowBanner::sceneIndex)
                            .Field("delay", &ShowBanner::delay)
                            .Field("isOnEnable", &ShowBanner::isOnEnable)
                            .Field("isOnDisable", &ShowBanner::isOnDisable)
                            .Commit();
