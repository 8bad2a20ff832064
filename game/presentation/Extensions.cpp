/*
 * Drives a number with a tween and, on each tween update, writes it to the text and decides
 * whether a tick sound is due.
 */
#include "game/presentation/Extensions.h"

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/presentation/SoundManager.h"

namespace {
struct Count {
    int32_t value = 0;
    float sinceTick = 0;  // seconds of real time
};
}  // namespace

void Extensions::Increment(Text* textComponent, int32_t startingVal, int32_t endVal, float duration) {
    if (!textComponent) return;
    // On the heap because the three callbacks share it and run after this function has returned.
    auto count = std::make_shared<Count>();
    count->value = startingVal;
    Ref<Text> text = textComponent;
    Tweens::To([count] { return count->value; }, [count](int32_t v) { count->value = v; }, endVal, duration)
        .SetTarget(textComponent)
        .SetUpdate(true)
        .OnUpdate([text, count] {
            count->sinceTick += Time::unscaledDeltaTime();
            if (count->sinceTick > 0.12f) {
                // Restarts from zero, dropping the excess: with 0.05 s frames the sum passes 0.12
                // at 0.15, so every third frame ticks.
                count->sinceTick = 0;
                SoundManager::PlayFX(FX::CoinAdd);
            }
            text->text = std::to_string(count->value);
        });
}
