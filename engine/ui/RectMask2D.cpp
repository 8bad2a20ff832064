#include "engine/ui/RectMask2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
const bool registered = ComponentRegistration<RectMask2D>("RectMask2D").Commit();
}  // namespace
