#pragma once
// The back key on the main menu asks for the exit dialog with its ad, or,
// while the settings panel is open, closes it.

#include "engine/core/Behaviour.h"

class ExitAd : public Behaviour {
public:
    void Update() override;
};
