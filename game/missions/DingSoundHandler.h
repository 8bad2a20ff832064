#pragma once
// A ring of the level. The aeroplane passing it counts once towards the
// level's progress, turns it green and chimes; the ring that completes the
// mission (the last of a ring-collector level, or one marked final) starts
// the completion sequence, owned by this ring.

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

class DingSoundHandler : public Behaviour {
public:
    bool isFinal = false;  // passing this ring completes the level whatever the count
    bool OnceHere = false;  // passed already
    Material GreenMaterial;  // the ring's look once passed

    void OnTriggerEnter(Collider& other) override;
};
