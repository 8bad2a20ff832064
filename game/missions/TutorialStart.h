#pragma once
// The trigger of the tutorial level that starts the tutorial's steps. It
// counts every entry of the aeroplane: each one starts the steps again for as
// long as the tutorial panel is on.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TutorialHandler;

class TutorialStart : public Behaviour {
public:
    Ref<TutorialHandler> TH;

    void OnTriggerEnter(Collider& other) override;
};
