#pragma once
// A registered component type: how to add and copy it, its fields and ops.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/OpInfo.h"

class Component;
class GameObject;

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> base;  // a registered base whose fields and ops are inherited
    std::function<Component*(GameObject&)> add;                        // AddComponent
    std::function<Component*(const Component&, GameObject&)> clone;    // copy onto another object
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    // Own fields first, then the base's.
    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
    // Every field, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
};
