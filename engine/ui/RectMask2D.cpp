#include "engine/ui/RectMask2D.h"

#include "engine/core/TypeRegistry.h"

namespace {
const bool registered = ComponentRegistration<RectMask2D>("RectMask2D").Commit();
}  // namespace
