#pragma once
// On the pause panel: banner 1 and the large banner on the left while it
// shows, and "UserPaused_" with the level as the player counts it.

#include <cstdint>

#include "engine/core/Behaviour.h"

class GamePausedLog : public Behaviour {
public:
    int32_t LevelNo = 0;  // set by code

    void OnEnable() override;
    void OnDisable() override;
};
