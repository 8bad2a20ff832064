#pragma once
// Puts a scene's ambient light, fog and sky in effect while enabled (the
// last enabled one wins; without any the RenderSystem's defaults apply).

#include "engine/core/Behaviour.h"
#include "engine/render/RenderSettings.h"

class RenderEnvironment : public Behaviour {
public:
    RenderSettings settings;

    void OnEnable() override;
    void OnDisable() override;
};
