#include "game/menu/LevCompleteLog.h"

#include "engine/reflect/ComponentRegistration.h"

namespace {
const bool registered =
    ComponentRegistration<LevCompleteLog>("LevCompleteLog").Field("LevelNo", &LevCompleteLog::LevelNo).Commit();
}
