#pragma once
// The revive offer of the failure panel. While it is up the aeroplane is
// held where it failed; its main button asks for the revive video, and its
// decline, once shown, ends the attempt with the failure dialog.

#include "game/play/CountdownOffer.h"

class ReviveTimer : public CountdownOffer {
public:
    void OnEnable() override;
    void NoThanks();
};
