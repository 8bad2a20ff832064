#include "engine/ui/Mask.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
const bool registered = ComponentRegistration<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic).Commit();
}  // namespace
