#pragma once
// On the level-complete panel: reports "UserCompleted_" and the level.

#include "game/menu/LevelResultLog.h"

class LevCompleteLog : public LevelResultLog {
public:
    LevCompleteLog() : LevelResultLog("UserCompleted_") {}
};
