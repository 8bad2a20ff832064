#pragma once
// The double-reward offer of the level-complete dialog. It shows one of its
// promotion cards, chosen at random each time it opens; its main button asks
// for the double-reward video, and its decline closes the offer.

#include <vector>

#include "game/play/CountdownOffer.h"

class DoubleRewardTimer : public CountdownOffer {
public:
    std::vector<Ref<GameObject>> crossPromotionCards;

    void OnEnable() override;
    void NoThanks();
};
