#pragma once
// Coins given in the main menu (a daily bonus, a video watched for coins):
// the balance is saved at once, then the menu's coin counters count up from
// the old balance to the new one over 2 s of real time while the coin sound
// rattles. Closing the game during the count-up loses nothing.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;
enum class FX : int32_t;

class CoinsManager : public Behaviour {
public:
    std::vector<Ref<Text>> coinsText;  // every counter that shows the balance while it counts up

    static inline Ref<CoinsManager> instance;  // the most recently enabled one; never cleared

    void OnEnable() override;

    // Adds coinsAmount to the saved balance now and counts the counters up to it.
    void AddCoinsAnimation(int32_t coinsAmount);

    static constexpr float kCountSeconds = 2.0f;  // real time
    static constexpr float kCountDelay = 0.25f;   // real time before the count and the sound begin

private:
    Routine CountUp(int32_t from, int32_t to);
    Routine DelayedSoundFX(FX fX, float delay);
};
