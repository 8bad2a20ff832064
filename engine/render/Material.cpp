/*
 * Registers Material's colour, texture path and transparency flag under those names, so reflection
 * can reach them as a struct's fields.
 */
#include "engine/render/Material.h"

#include "engine/reflect/TypeRegistry.h"

namespace {
const bool registered = StructRegistration<Material>("Material")
                            .Field("color", &Material::color)
                            .Field("texture", &Material::texture)
                            .Field("transparent", &Material::transparent)
                            .Commit();
}
