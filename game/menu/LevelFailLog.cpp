/*
 * Registers the component with its inherited LevelNo field; enabling and disabling run
 * LevelResultLog's code.
 */
#include "game/menu/LevelFailLog.h"

#include "engine/reflect/ComponentRegistration.h"

template <>
const bool ComponentTable<LevelFailLog>::registered =
    ComponentRegistration<LevelFailLog>("LevelFailLog").Field("LevelNo", &LevelFailLog::LevelNo).Commit();
