#pragma once
// Saves a level's stars when told to by a button: a game operation that
// writes a preference, for the event log to hear.

#include <cstdint>

#include "engine/core/Behaviour.h"

class StarAwarder : public Behaviour {
public:
    void Award(int32_t stars);
};
