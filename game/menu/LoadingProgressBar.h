#pragma once
// The loading screen's bar: fills with the menu's load of the gameplay
// scene, the load itself in its first half and the wait before the scene is
// shown in its second.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Image;

class LoadingProgressBar : public Behaviour {
public:
    Ref<Image> fill;        // a filled image; none: the image on this object
    Ref<GameObject> frame;  // shown only while the load runs (the cover also hides the menu's start); may be none

    void OnEnable() override;
    void LateUpdate() override;
};
