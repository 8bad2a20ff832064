#pragma once
// The back key on the main menu asks for the exit dialog with its ad.

#include "engine/core/Behaviour.h"

class ExitAd : public Behaviour {
public:
    void Update() override;
};
