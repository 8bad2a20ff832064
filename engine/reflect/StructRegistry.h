#pragma once
// The registered plain structs, by type.

#include <typeindex>

#include "engine/reflect/StructType.h"

class StructRegistry {
public:
    static void Register(StructType type);
    static const StructType* Find(std::type_index type);
};
