#include "engine/ui/Mask.h"

#include "engine/core/TypeRegistry.h"

namespace {
const bool registered = ComponentRegistration<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic).Commit();
}  // namespace
