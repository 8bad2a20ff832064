/*
 * Requests an ad for placement sceneIndex on two independent occasions: after a real-time wait on
 * enabling, and directly on disabling. With both flags set, a panel kept open past the delay and
 * then closed makes two requests.
 */
#include "game/menu/ShowAd.h"

#include "engine/reflect/ComponentRegistration.h"
#include "game/services/AdsUtility.h"

void ShowAd::OnEnable() {
    if (isOnEnable) StartCoroutine(ShowAfterDelay());
}

void ShowAd::OnDisable() {
    if (isOnDisable) AdsUtility::showAd(sceneIndex);
}

// Real time: a pause, which all but stops game time, does not hold it back.
Routine ShowAd::ShowAfterDelay() {
    co_await WaitForSecondsRealtime(delay);
    AdsUtility::showAd(sceneIndex);
}

template <>
const bool ComponentTable<ShowAd>::registered = ComponentRegistration<ShowAd>("ShowAd")
                            .Field("sceneIndex", &ShowAd::sceneIndex)
                            .Field("delay", &ShowAd::delay)
                            .Field("isOnEnable", &ShowAd::isOnEnable)
                            .Field("isOnDisable", &ShowAd::isOnDisable)
                            .Commit();
