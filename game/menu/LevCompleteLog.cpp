/*
 * Registers the component with its inherited LevelNo field; enabling and disabling run
 * LevelResultLog's code.
 */
#include "game/menu/LevCompleteLog.h"

#include "engine/reflect/ComponentRegistration.h"

template <>
const bool ComponentTable<LevCompleteLog>::registered =
    ComponentRegistration<LevCompleteLog>("LevCompleteLog").Field("LevelNo", &LevCompleteLog::LevelNo).Commit();
