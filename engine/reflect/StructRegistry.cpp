#include "engine/reflect/StructRegistry.h"

#include <unordered_map>

namespace {
// Built by static registrations before main: first use creates it.
std::unordered_map<std::type_index, StructType>& Structs() {
    static std::unordered_map<std::type_index, StructType> structs;
    return structs;
}
}  // namespace

void StructRegistry::Register(StructType type) { Structs()[type.type] = std::move(type); }

const StructType* StructRegistry::Find(std::type_index type) {
    auto& s = Structs();
    auto it = s.find(type);
    return it == s.end() ? nullptr : &it->second;
}
