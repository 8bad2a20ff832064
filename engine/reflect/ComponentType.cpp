/*
 * Looks up fields and operations by walking from a type to its registered bases, resolving each
 * base through TypeRegistry at call time. A base that isn't registered simply ends the walk.
 */
#include "engine/reflect/ComponentType.h"

#include "engine/reflect/TypeRegistry.h"

const FieldInfo* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields)
        if (f.name == field) return &f;
    if (base)
        if (const ComponentType* b = TypeRegistry::Find(*base)) return b->FindField(field);
    return nullptr;
}

const OpInfo* ComponentType::FindOp(std::string_view op) const {
    for (const auto& o : ops)
        if (o.name == op) return &o;
    if (base)
        if (const ComponentType* b = TypeRegistry::Find(*base)) return b->FindOp(op);
    return nullptr;
}

std::vector<const FieldInfo*> ComponentType::AllFields() const {
    std::vector<const FieldInfo*> out;
    if (base)
        if (const ComponentType* b = TypeRegistry::Find(*base)) out = b->AllFields();
    // A field that reuses a base field's name is listed beside it, whereas FindField returns only
    // the derived one.
    for (const auto& f : fields) out.push_back(&f);
    return out;
}
