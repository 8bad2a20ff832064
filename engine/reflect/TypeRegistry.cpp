/*
 * Keeps component types in one table by name, with a second index from C++ type to name, so a
 * lookup by type goes through the name. Entries are not erased and map nodes do not move, so the
 * returned pointers stay valid as long as the table lives.
 */
#include "engine/reflect/TypeRegistry.h"

#include <map>
#include <string>
#include <unordered_map>

#include "engine/core/Debug.h"

namespace {
struct Tables {
    std::map<std::string, ComponentType, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
};
// Built by static registrations before main: first use creates it.
Tables& T() {
    static Tables t;
    return t;
}
}  // namespace

void TypeRegistry::Register(ComponentType type) {
    auto& t = T();
    if (t.byName.count(type.name)) {
        Debug::LogError("component type '" + type.name + "' registered twice");
        return;
    }
    t.nameOf[type.type] = type.name;
    // Copied first, because type is moved from in the same call that needs the name.
    std::string name = type.name;
    t.byName.emplace(std::move(name), std::move(type));
}

const ComponentType* TypeRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : &it->second;
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
    auto& t = T();
    auto it = t.nameOf.find(type);
    return it == t.nameOf.end() ? nullptr : Find(it->second);
}

std::vector<const ComponentType*> TypeRegistry::All() {
    std::vector<const ComponentType*> out;
    for (const auto& [name, type] : T().byName) out.push_back(&type);
    return out;
}
