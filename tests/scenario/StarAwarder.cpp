#include "tests/scenario/StarAwarder.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {
const bool registered = ComponentRegistration<StarAwarder>("StarAwarder").Op("Award", &StarAwarder::Award).Commit();
}  // namespace

void StarAwarder::Award(int32_t stars) { PlayerPrefs::SetInt("Stars", stars); }
