/*
 * Registers StarAwarder with an "Award" operation that stores the given star count under the
 * preference "Stars".
 */
#include "tests/scenario/StarAwarder.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

template <>
const bool ComponentTable<StarAwarder>::registered =
    ComponentRegistration<StarAwarder>("StarAwarder").Op("Award", &StarAwarder::Award).Commit();

void StarAwarder::Award(int32_t stars) { PlayerPrefs::SetInt("Stars", stars); }
