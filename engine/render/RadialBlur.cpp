/*
 * Makes RadialBlur known to the type registry during static initialisation, under the names given
 * here. The enabled state goes through lambdas that call its accessors, while strength and center
 * are bound directly as members.
 */
#include "engine/render/RadialBlur.h"

#include "engine/reflect/TypeRegistry.h"

template <>
const bool ComponentTable<RadialBlur>::registered = ComponentRegistration<RadialBlur>("RadialBlur")
                            .Property<bool>("enabled", [](const RadialBlur& c) { return c.enabled(); },
                                            [](RadialBlur& c, bool v) { c.enabled(v); })
                            .Field("strength", &RadialBlur::strength)
                            .Field("center", &RadialBlur::center)
                            .Commit();
