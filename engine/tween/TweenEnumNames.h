/*
 * Pairs each listed ease and loop type with the text that stands for it, through the reflection
 * system's enum registration.
 */
#pragma once
// Scene-file names of the eases and loop types, for components whose
// settings include them.

#include "engine/reflect/EnumNames.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

// The strings are what scene files hold, so changing one cuts off the files that use the old
// spelling, while an enumerator can be renamed freely if its string stays. A new ease needs its
// own pair here to have a name.
REGISTER_ENUM(Ease, {Ease::Linear, "Linear"}, {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"},
              {Ease::InOutSine, "InOutSine"}, {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"},
              {Ease::InOutQuad, "InOutQuad"}, {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"},
              {Ease::InOutCubic, "InOutCubic"}, {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"},
              {Ease::InOutQuart, "InOutQuart"}, {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"},
              {Ease::InOutQuint, "InOutQuint"}, {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"},
              {Ease::InOutExpo, "InOutExpo"}, {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"},
              {Ease::InOutCirc, "InOutCirc"}, {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"},
              {Ease::InOutElastic, "InOutElastic"}, {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"},
              {Ease::InOutBack, "InOutBack"}, {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"},
              {Ease::InOutBounce, "InOutBounce"}, {Ease::Flash, "Flash"}, {Ease::InFlash, "InFlash"},
              {Ease::OutFlash, "OutFlash"}, {Ease::InOutFlash, "InOutFlash"});

// The same rule holds here: the text is the saved form, so keep it when the enumerator changes.
REGISTER_ENUM(LoopType, {LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"},
              {LoopType::Incremental, "Incremental"});
