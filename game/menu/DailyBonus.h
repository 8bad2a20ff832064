#pragma once
// The daily-bonus panel of the main menu. A second after the menu starts it
// looks at the due flag and the launch timekeeper's span: one whole day
// since the last collection offers the next reward of the cycle, two or
// more start the row again from the first, less offers nothing. The panel
// waits for the consent dialog to initialise the services; then the offered
// card is opaque, enabled and pulsing, the others dimmed and disabled.
//
// The cycle begins again: the day after its last reward offers the first
// one, and so does a stored reward number that the cycle does not have.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/menu/Bonus.h"

namespace Velkor {

class DailyBonus : public Behaviour {
public:
    Ref<GameObject> dailyBonusUIObject;  // the panel
    std::vector<Bonus> dailyBonuses;     // the cycle, in day order
    int32_t currentBonus = 0;            // index of the reward offered now

    static constexpr float kDimmedAlpha = 0.67f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kPulseSeconds = 1.0f;  // each way, game time

    void Start() override;

    // The card handlers, bound with the card's index.
    void GiveBonus(int32_t bonusID);
    void SetupBonus(int32_t bonusNumber);
    void ResetDailyBonus();
    void ArrangeCurrentBonus();
    void SetColor(int32_t index, Color newColor);

private:
    Routine DailyBonusCheck();
    Routine DisplayPanel();
    // The reward a stored number points at, or the first when the cycle has no such reward.
    int32_t CheckedBonus(int32_t stored) const;
};

}  // namespace Velkor
