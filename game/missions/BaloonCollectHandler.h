#pragma once
// A balloon of a timed-balloon level. Taking it counts once, pays 500 coins
// into the saved total at once, shows the level's money as coins followed by
// "$", pops and flashes its coin model, and vanishes a second later.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class BaloonCollectHandler : public Behaviour {
public:
    bool OnceHere = false;    // taken already
    int32_t Coins = 0;        // the saved coin total right after this balloon
    Ref<GameObject> CoinModel;  // shown from the moment of taking until the balloon vanishes

    static constexpr int32_t kCoinsPerBalloon = 500;

    void OnTriggerEnter(Collider& other) override;

private:
    Routine Vanish();
};
