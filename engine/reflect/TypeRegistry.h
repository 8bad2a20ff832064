#pragma once
// The table every component type declares beside its class: its name, its
// fields (by their own names) and its bindable operations. Scene files,
// Instantiate, button bindings and the scenario runner all go through it.
//
//   template <>
//   const bool ComponentTable<Lamp>::registered = ComponentRegistration<Lamp>("Lamp")
//       .Field("bulb", &Lamp::bulb)
//       .Field("colours", &Lamp::colours)
//       .Op("Toggle", &Lamp::Toggle)
//       .Commit();
//
// Field values: int32_t, float, bool, std::string, registered enums,
// Vector2/3/4, Quaternion, Color, Ref<GameObject>, Ref<SomeComponent>,
// registered plain structs, and std::vector of any of these.

#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/ComponentType.h"

class TypeRegistry {
public:
    static void Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Of(const Component& c) { return Find(typeid(c)); }
    static std::vector<const ComponentType*> All();
};

// Everything a registration beside a class needs is reached through this header.
#include "engine/reflect/ComponentRegistration.h"
#include "engine/reflect/EnumNames.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldReader.h"
#include "engine/reflect/StructRegistration.h"
