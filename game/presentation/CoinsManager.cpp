/*
 * Adds coins to the saved balance and plays the count-up that shows it. AddCoinsAnimation saves
 * first and hands the old and new balance to CountUp, which shows the menu's animation object,
 * starts the sound routine and runs a tween on unscaled time. The routine ends long before the
 * tween does, so the tween's callbacks own copies of what they use.
 */
#include "game/presentation/CoinsManager.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routines/WaitAwaiter.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/menu/MMScript.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/SavedCounter.h"
#include "game/presentation/SoundManager.h"

void CoinsManager::OnEnable() { instance = this; }

void CoinsManager::AddCoinsAnimation(int32_t coinsAmount) {
    const int32_t before = MyGameConstants::GetCoins();
    // Saved before anything moves: the count-up only shows what is already kept.
    const int32_t after = SavedCounter::Add(MyGameConstants::Coins, coinsAmount);
    // With 1000 coins saved and 200 added, the texts run from 1000 to 1200.
    StartCoroutine(CountUp(before, after));
}

Routine CoinsManager::CountUp(int32_t from, int32_t to) {
    Ref<GameObject> shown;
    if (MMScript* mm = MMScript::mm.get()) shown = mm->coinsAnimationObject;
    if (GameObject* o = shown.get()) o->SetActive(true);
    co_await NextFrame();
    // The sound waits for the same delay as the tween below, so the rattle starts together with
    // the moving numbers.
    StartCoroutine(DelayedSoundFX(FX::CoinAdd, kCountDelay));
    // One shared number links the getter, the setter and the text update, and lives as long as the
    // tween's callbacks hold it.
    auto value = std::make_shared<int32_t>(from);
    std::vector<Ref<Text>> texts = coinsText;
    Tweens::To([value] { return *value; }, [value](int32_t v) { *value = v; }, to, kCountSeconds)
        .SetDelay(kCountDelay)
        .SetUpdate(true)
        .OnUpdate([value, texts] {
            for (const Ref<Text>& t : texts)
                if (Text* text = t.get()) text->text = std::to_string(*value);
        })
        .OnComplete([shown] {
            if (GameObject* o = shown.get()) o->SetActive(false);
        });
}

Routine CoinsManager::DelayedSoundFX(FX fX, float delay) {
    co_await WaitForSecondsRealtime(delay);
    // Stepped in float, as the rattle was timed: 0.12 up to 2 runs 17 times.
    for (float elapsed = 0; elapsed < 2.0f;) {
        // Counts the requested steps, not measured time, so slow frames stretch the rattle without
        // dropping a sound.
        elapsed += 0.12f;
        SoundManager::PlayFX(fX);
        co_await WaitForSecondsRealtime(0.12);
    }
}

template <>
const bool ComponentTable<CoinsManager>::registered = ComponentRegistration<CoinsManager>("CoinsManager")
                            .Field("coinsText", &CoinsManager::coinsText)
                            .Op("AddCoinsAnimation", &CoinsManager::AddCoinsAnimation)
                            .Commit();
