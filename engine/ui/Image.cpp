/*
 * Registers Image with its scene fields and sizes its rectangle to its sprite. SetNativeSize looks
 * the sprite up in SpriteRegistry and writes to the RectTransform only once both are found, so a
 * failed call changes nothing and logs a warning.
 */
#include "engine/ui/Image.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRegistry.h"
#include "engine/ui/UiRegistration.h"

template <>
const bool ComponentTable<Image>::registered = GraphicRegistration<Image>("Image")
                            .Field("sprite", &Image::sprite)
                            .Field("type", &Image::type)
                            // A scene file's "type" key names the component, so the image type goes by this name there.
                            .Field("imageType", &Image::type)
                            .Field("fillMethod", &Image::fillMethod)
                            .Field("fillAmount", &Image::fillAmount)
                            .Field("fillOrigin", &Image::fillOrigin)
                            .Field("fillClockwise", &Image::fillClockwise)
                            .Field("preserveAspect", &Image::preserveAspect)
                            .Op("SetNativeSize", &Image::SetNativeSize)
                            .Commit();

void Image::SetNativeSize() {
    RectTransform* r = rectTransform();
    if (!r) {
        Debug::LogWarning("Image.SetNativeSize on '" + gameObject->Path() + "': no RectTransform");
        return;
    }
    std::optional<SpriteInfo> info = SpriteRegistry::Find(sprite);
    if (!info) {
        Debug::LogWarning("Image.SetNativeSize on '" + gameObject->Path() + "': sprite '" + sprite +
                          "' has no known size");
        return;
    }
    // With both anchors equal their span is zero and sizeDelta alone is the size: a 64 by 32
    // sprite gives a 64 by 32 rectangle whatever the parent's size. An image that was stretched
    // loses its stretching.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = info->size;
}
