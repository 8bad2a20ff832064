#pragma once
// One named field of a registered type: how to read, write and remap it.

#include <functional>
#include <string>

#include "engine/reflect/FieldReader.h"

class Object;

// For Instantiate: maps an object of the original subtree to its copy;
// anything else maps to itself.
using RefRemap = std::function<Object*(Object*)>;

struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, FieldReader& reader)> read;
    std::function<Json(const void* owner)> write;
    std::function<void(void* owner, const RefRemap& remap)> remap;  // empty when the field holds no reference
};
