#pragma once
// A scene's lighting and atmosphere: ambient light, distance fog and the
// sky gradient drawn behind everything by Skybox cameras.

#include "engine/core/Math.h"
#include "engine/reflect/TypeRegistry.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };
REGISTER_ENUM(FogMode, {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"},
              {FogMode::ExponentialSquared, "ExponentialSquared"});

struct RenderSettings {
    Color ambientLight{0.36f, 0.40f, 0.48f};
    bool fog = true;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.72f, 0.83f, 0.93f};
    float fogStartDistance = 150;  // metres, Linear
    float fogEndDistance = 900;    // metres, Linear
    float fogDensity = 0.002f;     // per metre, Exponential modes
    Color skyTopColor{0.25f, 0.50f, 0.88f};
    Color skyHorizonColor{0.72f, 0.83f, 0.93f};
    Color skyBottomColor{0.55f, 0.60f, 0.64f};
};
