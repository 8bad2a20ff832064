#pragma once
// A kill volume: a lake for a land aeroplane, the edge of the world. The
// aeroplane entering it fails the level at once, every time (after a revive
// too), unless it is the aeroplane allowed on the water, which no kill
// volume touches. The entries of one aeroplane in one physics step (two of
// its colliders at once, or two volumes) count as one failure.

#include "engine/core/Behaviour.h"

class LevelFail_Handler : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};
