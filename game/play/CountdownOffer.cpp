/*
 * Runs the timed reveal of an offer as one coroutine on real time, so a lowered time scale does
 * not slow it. StartCountdown first calls RestoreLayout, which records the button's place on the
 * first call and undoes the previous run on later ones. Countdown then moves the button from that
 * place, so restoring must come first or the rises would add up.
 */
#include "game/play/CountdownOffer.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kRiseSeconds = 1;  // real time

void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

GameObject* ClockOf(const Ref<Image>& figure) {
    Image* image = figure.get();
    Transform* parent = image ? image->transform->parent() : nullptr;
    return parent ? parent->gameObject : nullptr;
}
}  // namespace

void CountdownOffer::StartCountdown(float rise) {
    RestoreLayout();
    StartCoroutine(Countdown(rise));
}

// The first call only records the scene's layout and returns, so the decline button's initial
// state is the one the scene gives it.
void CountdownOffer::RestoreLayout() {
    GameObject* deed = deedButton.get();
    auto* rect = deed ? deed->GetComponent<RectTransform>() : nullptr;
    if (!laidOut_) {
        laidOut_ = true;
        if (rect) deedStart_ = rect->anchoredPosition;
        else if (deed) deedStartWorld_ = deed->transform->position();
        return;
    }
    if (transform->childCount() > 0) transform->GetChild(0)->gameObject->SetActive(true);
    if (GameObject* clock = ClockOf(clockTimer)) clock->SetActive(true);
    SetActive(cancelButton, false);
    // A rise still running would move the button again after the reset. The two kinds of rise have
    // different targets, transform and rect, so both are killed.
    if (deed) Tweens::Kill(deed->transform);
    if (rect) {
        Tweens::Kill(rect);
        rect->anchoredPosition = deedStart_;
    } else if (deed) {
        deed->transform->position(deedStartWorld_);
    }
}

Routine CountdownOffer::Countdown(float rise) {
    for (const std::string& figure : timerTextSprite) {
        if (Image* clock = clockTimer.get()) {
            clock->sprite = figure;
            clock->SetNativeSize();
        }
        co_await WaitForSecondsRealtime(1);
    }
    // With five figures the last wait above ends at 5 s, the first child goes at 5.75 s and the
    // clock at 6.25 s.
    co_await WaitForSecondsRealtime(0.75f);
    if (transform->childCount() > 0) transform->GetChild(0)->gameObject->SetActive(false);
    co_await WaitForSecondsRealtime(0.5f);

    if (GameObject* clock = ClockOf(clockTimer)) clock->SetActive(false);
    // Interface objects have no world position of their own: their rise is
    // in canvas units, which are screen pixels at the reference resolution.
    if (GameObject* deed = deedButton.get()) {
        if (auto* rect = deed->GetComponent<RectTransform>()) {
            Tweens::AnchorPos(rect, rect->anchoredPosition + Vector2(0, rise), kRiseSeconds).SetUpdate(true);
        } else {
            // A button without a RectTransform rises along world y, so here the same number counts
            // world units.
            Vector3 up = deed->transform->position();
            up.y += rise;
            Tweens::Move(deed->transform, up, kRiseSeconds).SetUpdate(true);
        }
    }
    // The decline follows a second after the rise has ended: n + 3.25 s in all.
    co_await WaitForSecondsRealtime(kRiseSeconds);
    co_await WaitForSecondsRealtime(1);
    SetActive(cancelButton, true);
}
