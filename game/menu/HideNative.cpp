/*
 * Hides the native placement on enable, if an ad service exists; nothing here brings it back on
 * disable.
 */
#include "game/menu/HideNative.h"

#include "engine/reflect/ComponentRegistration.h"
#include "game/services/AdsUtility.h"

void HideNative::OnEnable() {
    if (AdsUtility::adServiceExists()) AdsUtility::hideNativeAd(AdsUtility::NativePlacement);
}

template <>
const bool ComponentTable<HideNative>::registered = ComponentRegistration<HideNative>("HideNative").Commit();
