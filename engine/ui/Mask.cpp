/*
 * Registers Mask under its name, with showMaskGraphic as its field.
 */
#include "engine/ui/Mask.h"

#include "engine/reflect/TypeRegistry.h"

template <>
const bool ComponentTable<Mask>::registered =
    ComponentRegistration<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic).Commit();
