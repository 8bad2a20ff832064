#include "game/menu/LevelFailLog.h"

#include "engine/reflect/ComponentRegistration.h"

namespace {
const bool registered =
    ComponentRegistration<LevelFailLog>("LevelFailLog").Field("LevelNo", &LevelFailLog::LevelNo).Commit();
}
