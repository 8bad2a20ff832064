#pragma once
// The back key (Escape on a desktop) in the gameplay scene: it opens the
// pause dialog, and closes it again (the settings panel open over it first),
// whatever else is shown. The tutorial and
// the guided landing hide or ignore the pause button while they wait for the
// player, so this is the way to Home that is always there. Nothing happens
// over the level-complete and failure panels, which have their own buttons.

#include "engine/core/Behaviour.h"

class BackKeyPause : public Behaviour {
public:
    void Update() override;
};
