/*
 * Registers RectMask2D by name, with no fields of its own.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/reflect/TypeRegistry.h"

template <>
const bool ComponentTable<RectMask2D>::registered = ComponentRegistration<RectMask2D>("RectMask2D").Commit();
