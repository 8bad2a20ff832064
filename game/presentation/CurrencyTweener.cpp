/*
 * Spawns a batch of icon copies into a shared pool, then sends them off from a coroutine.
 * AddCurrency appends to the pool and starts FlyAway, which walks it by index from the front and
 * gives an icon a tween of its own. OnEnable empties the pool, so what a walk covers depends on
 * which bursts came since then.
 */
#include "game/presentation/CurrencyTweener.h"

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/routines/WaitAwaiter.h"
#include "engine/scene_io/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

// FlyAway rereads the pool's size on each pass, so emptying or growing the pool between frames
// changes where a walk ends.
void CurrencyTweener::OnEnable() { currencyPool.clear(); }

void CurrencyTweener::AddCurrency() {
    GameObject* icon = currencyPrefab.get();
    if (!icon) return;
    for (int32_t i = 0; i < currencyAmount; ++i) {
        GameObject* copy = Instantiate(icon, transform);
        // Shows the copy even when the prefab is kept inactive as a template.
        copy->SetActive(true);
        currencyPool.emplace_back(copy->GetComponent<RectTransform>());
    }
    if (RectTransform* target = targetTransform.get())
        Debug::Log("CurrencyTweener: target at " + std::to_string(target->anchoredPosition.x) + ", " +
                   std::to_string(target->anchoredPosition.y));
    StartCoroutine(FlyAway());
}

Routine CurrencyTweener::FlyAway() {
    co_await WaitForSecondsRealtime(1);
    for (std::size_t i = 0; i < currencyPool.size(); ++i) {
        RectTransform* icon = currencyPool[i].get();
        RectTransform* target = targetTransform.get();
        // Checked on each pass because frames go by between passes and either object may have
        // gone; a skipped icon still takes its frame.
        if (icon && target) {
            // Whole pixels, so the icons settle crisply on the target.
            const Vector2 at = target->screenPosition();
            const Vector2 end(std::round(at.x), std::round(at.y));
            // The tween's callbacks run in later frames, so they hold a Ref instead of the local
            // pointer.
            Ref<RectTransform> moved = icon;
            Tweens::To([moved] { return moved->screenPosition(); }, [moved](Vector2 p) { moved->screenPosition(p); },
                       end, Random::Range(0.25f, 0.5f))
                .SetTarget(icon);
        }
        co_await NextFrame();
    }
}

template <>
const bool ComponentTable<CurrencyTweener>::registered = ComponentRegistration<CurrencyTweener>("CurrencyTweener")
                            .Field("targetTransform", &CurrencyTweener::targetTransform)
                            .Field("currencyPrefab", &CurrencyTweener::currencyPrefab)
                            .Field("currencyAmount", &CurrencyTweener::currencyAmount)
                            .Field("currencyPool", &CurrencyTweener::currencyPool)
                            .Op("AddCurrency", &CurrencyTweener::AddCurrency)
                            .Commit();
