/*
 * Starts up to three independent motions each time the object is enabled: a slide of the anchored
 * position, a scale pop and an alpha fade. Each sets its start value at once and leaves the rest
 * to a tween, so the element stands at the start through any delay. The slide and the pop carry
 * the RectTransform as their target, which is how the next enabling finds and kills them; a fade
 * carries its own graphic. Completion callbacks lead on to the whoosh and the shake.
 */
#include "game/presentation/TweenManager.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/tween/TweenEnumNames.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/presentation/SoundManager.h"

namespace Velkor {

namespace {
template <class G>
void FadeGraphic(G* graphic, float from, float to, float seconds, Ease ease, int32_t loops, LoopType loopType) {
    // Set before the tween is made, so the fade begins at this alpha and not at the one an earlier
    // showing left.
    graphic->color.a = from;
    Ref<G> target = graphic;
    Tweens::Fade([target] { return target->color; }, [target](Color c) { target->color = c; }, to, seconds)
        .SetTarget(graphic)
        .SetEase(ease)
        .SetUpdate(true)
        .SetLoops(loops, loopType);
}
// The graphics of type G on `root` and on every descendant shown under it.
// While the root's enabling runs its children are still waking, so "shown"
// is each object's own flag, not the hierarchy's as the hooks have seen it.
template <class G>
void CollectShown(GameObject* root, std::vector<G*>& out) {
    // The root's graphics count whatever its own flag says; an inactive child is left out together
    // with everything below it.
    for (G* g : root->GetComponents<G>()) out.push_back(g);
    for (Transform* child : root->transform->children())
        if (child->gameObject->activeSelf()) CollectShown(child->gameObject, out);
}
}  // namespace

void TweenManager::OnEnable() {
    rect = GetComponent<RectTransform>();
    RectTransform* r = rect.get();
    // Without a RectTransform no preset runs, the fade included.
    if (!r) return;
    // A panel shown again starts its motion over instead of stacking a second one.
    Tweens::Kill(r, false);
    if (isPosition) Slide(*r);
    if (isScale) Pop(*r);
    if (isFade) Fade();
}

void TweenManager::Slide(RectTransform& r) {
    // A switched-off axis takes its present value as the start and, since the position is read
    // again below, as the end too: with isX off and x at 40, x goes from 40 to 40 while y moves
    // from startY to endY.
    Vector2 start(isX ? startX : r.anchoredPosition.x, isY ? startY : r.anchoredPosition.y);
    r.anchoredPosition = start;
    Vector2 end(isX ? endX : r.anchoredPosition.x, isY ? endY : r.anchoredPosition.y);
    // The callback fires only after the delay and the slide, when the component may be gone, so it
    // holds a Ref and tests it.
    Ref<TweenManager> self = this;
    Tweens::AnchorPos(&r, end, duration)
        .SetEase(ease)
        .SetUpdate(true)
        .SetLoops(isLoopable ? -1 : 1, LoopType::Restart)
        .SetDelay(positionDelay)
        .OnComplete([self] {
            if (self && self->isSound) SoundManager::PlayFX(FX::Whoosh);
        });
}

// The shake hangs on the end of this tween. With isScale off, showing the element does not call
// Shake, so isShake alone has no effect then.
void TweenManager::Pop(RectTransform& r) {
    Transform* t = r.transform;
    t->localScale(Vector3(startScale));
    Ref<TweenManager> self = this;
    // Aimed at the rect transform, so the next enabling stops it with the slide.
    Tweens::Scale(t, endScale, duration)
        .SetTarget(&r)
        .SetUpdate(true)
        .SetDelay(delayDuration)
        .SetLoops(isScaleLoop ? -1 : 1, scaleLoopType)
        .OnComplete([self] {
            if (self) self->Shake();
        });
}

void TweenManager::Fade() {
    // The object's own image gets one fade with the default ease; ease, isLoop and fadeLoopType do
    // not apply to this tween.
    if (Image* own = GetComponent<Image>()) FadeGraphic(own, startFadeVal, endFadeVal, duration, Tweens::defaultEase, 1,
                                                        LoopType::Restart);
    if (!isChild) return;
    std::vector<Image*> images;
    CollectShown(gameObject, images);
    // With isLoop set and the default Yoyo, a fade from 1 to 0 is followed by one from 0 to 1, and
    // so on without end.
    for (Image* image : images) FadeGraphic(image, startFadeVal, endFadeVal, duration, ease, isLoop ? -1 : 1, fadeLoopType);
    std::vector<Text*> texts;
    CollectShown(gameObject, texts);
    // Texts fade once even when isLoop is set.
    for (Text* text : texts) FadeGraphic(text, startFadeVal, endFadeVal, duration, ease, 1, LoopType::Restart);
}

// Also registered as an operation, so isShake is tested here and not in Pop, and holds for either
// way in.
void TweenManager::Shake() {
    if (!isShake) return;
    // rect is filled by OnEnable; while it is empty the shake does nothing.
    if (RectTransform* r = rect.get()) Tweens::ShakeAnchorPos(r, shakeDuration, strength, 10, 90.0f, true);
}

}  // namespace Velkor

using Velkor::TweenManager;

template <>
const bool ComponentTable<TweenManager>::registered = ComponentRegistration<TweenManager>("TweenManager")
                            .Field("isScale", &TweenManager::isScale)
                            .Field("isScaleLoop", &TweenManager::isScaleLoop)
                            .Field("startScale", &TweenManager::startScale)
                            .Field("endScale", &TweenManager::endScale)
                            .Field("delayDuration", &TweenManager::delayDuration)
                            .Field("scaleLoopType", &TweenManager::scaleLoopType)
                            .Field("isPosition", &TweenManager::isPosition)
                            .Field("isLoopable", &TweenManager::isLoopable)
                            .Field("isSound", &TweenManager::isSound)
                            .Field("positionDelay", &TweenManager::positionDelay)
                            .Field("isX", &TweenManager::isX)
                            .Field("startX", &TweenManager::startX)
                            .Field("endX", &TweenManager::endX)
                            .Field("isY", &TweenManager::isY)
                            .Field("startY", &TweenManager::startY)
                            .Field("endY", &TweenManager::endY)
                            .Field("isShake", &TweenManager::isShake)
                            .Field("strength", &TweenManager::strength)
                            .Field("shakeDuration", &TweenManager::shakeDuration)
                            .Field("isFade", &TweenManager::isFade)
                            .Field("isChild", &TweenManager::isChild)
                            .Field("isLoop", &TweenManager::isLoop)
                            .Field("fadeLoopType", &TweenManager::fadeLoopType)
                            .Field("startFadeVal", &TweenManager::startFadeVal)
                            .Field("endFadeVal", &TweenManager::endFadeVal)
                            .Field("duration", &TweenManager::duration)
                            .Field("ease", &TweenManager::ease)
                            .Field("rect", &TweenManager::rect)
                            .Op("Shake", &TweenManager::Shake)
                            .Commit();
