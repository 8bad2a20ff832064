/*
 * Describes RenderSettings to the type registry member by member, which lets RenderEnvironment
 * register its whole settings struct as a single field.
 */
#include "engine/render/RenderSettings.h"

namespace {
// Exists for the side effect of its initialiser, which runs before anything asks for its value. A
// member added to the struct stays unknown to the registry until it gets a line here.
const bool registered = StructRegistration<RenderSettings>("RenderSettings")
                            .Field("ambientLight", &RenderSettings::ambientLight)
                            .Field("fog", &RenderSettings::fog)
                            .Field("fogMode", &RenderSettings::fogMode)
                            .Field("fogColor", &RenderSettings::fogColor)
                            .Field("fogStartDistance", &RenderSettings::fogStartDistance)
                            .Field("fogEndDistance", &RenderSettings::fogEndDistance)
                            .Field("fogDensity", &RenderSettings::fogDensity)
                            .Field("skyTopColor", &RenderSettings::skyTopColor)
                            .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
                            .Field("skyBottomColor", &RenderSettings::skyBottomColor)
                            .Commit();
}
