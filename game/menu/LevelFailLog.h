#pragma once
// On the failure panel: reports "UserFailed_" and the level.

#include "game/menu/LevelResultLog.h"

class LevelFailLog : public LevelResultLog {
public:
    LevelFailLog() : LevelResultLog("UserFailed_") {}
};
