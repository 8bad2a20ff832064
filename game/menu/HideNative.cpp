#include "game/menu/HideNative.h"

#include "engine/reflect/ComponentRegistration.h"
#include "game/services/AdsUtility.h"

void HideNative::OnEnable() {
    if (AdsUtility::adServiceExists()) AdsUtility::hideNativeAd(AdsUtility::NativePlacement);
}

namespace {
const bool registered = ComponentRegistration<HideNative>("HideNative").Commit();
}
