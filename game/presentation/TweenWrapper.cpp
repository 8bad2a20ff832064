/*
 * One-shot tween helpers for texts, images and objects. Both typewriters and Toggle run a shared
 * integer through CountTween: the typewriters turn its value into text at each update, while
 * Toggle uses only its completion. Typing a string counts in UTF-16 units, with Utf16Length giving
 * the end value and Utf16Prefix the part to show. The tweening calls ignore a null target.
 */
#include "game/presentation/TweenWrapper.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// Bytes of the UTF-8 sequence starting with `lead`, and the UTF-16 units of its character.
void CharacterSize(unsigned char lead, std::size_t& bytes, int32_t& units) {
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 0x6, so two bytes and one unit;
    // 0xF0 >> 3 is 0x1E, so four bytes and two units, a surrogate pair.
    if (lead < 0x80) bytes = 1, units = 1;
    else if ((lead >> 5) == 0x6) bytes = 2, units = 1;
    else if ((lead >> 4) == 0xE) bytes = 3, units = 1;
    else if ((lead >> 3) == 0x1E) bytes = 4, units = 2;
    else bytes = 1, units = 1;  // a stray byte stands for itself
}

// A running integer shared by a tween's getter, setter and update callback.
Tween& CountTween(std::shared_ptr<int32_t> value, int32_t end, float seconds) {
    return Tweens::To([value] { return *value; }, [value](int32_t v) { *value = v; }, end, seconds);
}

// The speed is passed on as the duration, so a larger value fades more slowly.
template <class G>
void FadeGraphic(G* graphic, float endVal, float startVal, int32_t speed) {
    if (!graphic) return;
    graphic->color.a = startVal;
    Ref<G> target = graphic;
    Tweens::Fade([target] { return target->color; }, [target](Color c) { target->color = c; }, endVal,
                 static_cast<float>(speed))
        .SetTarget(graphic);
}
}  // namespace

int32_t TweenWrapper::Utf16Length(const std::string& utf8) {
    int32_t length = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t bytes;
        int32_t units;
        CharacterSize(static_cast<unsigned char>(utf8[i]), bytes, units);
        length += units;
        i += bytes;
    }
    return length;
}

std::string TweenWrapper::Utf16Prefix(const std::string& utf8, int32_t units) {
    std::size_t end = 0;
    int32_t taken = 0;
    while (end < utf8.size()) {
        std::size_t bytes;
        int32_t size;
        CharacterSize(static_cast<unsigned char>(utf8[end]), bytes, size);
        // A character of two units is not split: with one unit left it is held back until the
        // count grows.
        if (taken + size > units) break;
        taken += size;
        // A sequence cut short by the end of the string would otherwise carry end past the size.
        end = std::min(utf8.size(), end + bytes);
    }
    return utf8.substr(0, end);
}

void TweenWrapper::TypeWriter(Text* textComponent, const std::string& endVal, int32_t speed) {
    if (!textComponent) return;
    // Shared ownership, because the tween's callbacks go on using the counter after this function
    // returns.
    auto shown = std::make_shared<int32_t>(0);
    Ref<Text> text = textComponent;
    CountTween(shown, Utf16Length(endVal), 1.0f)
        .SetTarget(textComponent)
        .SetSpeed(static_cast<float>(speed))
        .OnUpdate([text, shown, endVal] { text->text = Utf16Prefix(endVal, *shown); });
}

void TweenWrapper::TypeWriter(Text* textComponent, int32_t endVal, int32_t startingVal, int32_t speed) {
    if (!textComponent) return;
    auto value = std::make_shared<int32_t>(startingVal);
    Ref<Text> text = textComponent;
    CountTween(value, endVal, 1.0f)
        .SetTarget(textComponent)
        .SetSpeed(static_cast<float>(speed))
        .OnUpdate([text, value] { text->text = std::to_string(*value); });
}

void TweenWrapper::Toggle(GameObject* obj, bool endVal, float duration) {
    if (!obj) return;
    // Only carries the timer: the count itself has zero length and the wait is the delay, so
    // SetActive comes after the given duration.
    auto unused = std::make_shared<int32_t>(0);
    Ref<GameObject> target = obj;
    CountTween(unused, 1, 0.0f).SetTarget(obj).SetDelay(duration).OnComplete([target, endVal] {
        target->SetActive(endVal);
    });
}

// The end alpha comes before the start alpha: 1, 0 and 2 fade the image in from 0 to 1 over 2
// seconds.
void TweenWrapper::Fade(Image* imageComponent, float endVal, float startVal, int32_t speed) {
    FadeGraphic(imageComponent, endVal, startVal, speed);
}

void TweenWrapper::Fade(Text* textComponent, float endVal, float startVal, int32_t speed) {
    FadeGraphic(textComponent, endVal, startVal, speed);
}
