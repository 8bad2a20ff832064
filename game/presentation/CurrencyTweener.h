#pragma once
// A burst of currency icons sent one by one to a target: AddCurrency (bound
// to a button or scene event) spawns `currencyAmount` icons below this object
// and, after 1 s, flies every pooled icon to the target, one per frame, each
// in 0.25 to 0.5 s of game time. The pool keeps growing until the object is
// shown again, so a second burst sends the first burst's icons too.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class RectTransform;

class CurrencyTweener : public Behaviour {
public:
    Ref<RectTransform> targetTransform;
    Ref<GameObject> currencyPrefab;  // one icon
    int32_t currencyAmount = 50;     // icons per burst
    std::vector<Ref<RectTransform>> currencyPool;

    void OnEnable() override;
    void AddCurrency();

private:
    Routine FlyAway();
};
