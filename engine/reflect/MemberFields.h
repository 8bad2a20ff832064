/*
 * Builds the FieldInfo closures that tie a type-erased owner pointer to FieldCodec. A data member
 * is read in place; a property is read into a temporary value and handed to its setter, again
 * after each reference in it binds. The void* must point to an Owner, since it is cast back
 * without a check.
 */
#pragma once
// FieldInfo makers for a data member and for a getter/setter pair.

#include <functional>
#include <memory>
#include <string>

#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/PropertyReader.h"

namespace codec_detail {
template <class V>
constexpr bool HasRemap = requires(V& v, const RefRemap& m) { FieldCodec<V>::Remap(v, m); };

template <class Owner, class V>
FieldInfo MakeField(std::string name, V Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* o, const Json& j, FieldReader& r) {
        FieldCodec<V>::Read(j, static_cast<Owner*>(o)->*member, r);
    };
    f.write = [member](const void* o) { return FieldCodec<V>::Write(static_cast<const Owner*>(o)->*member); };
    if constexpr (HasRemap<V>)
        f.remap = [member](void* o, const RefRemap& m) { FieldCodec<V>::Remap(static_cast<Owner*>(o)->*member, m); };
    return f;
}

template <class Owner, class V>
FieldInfo MakeProperty(std::string name, std::function<V(const Owner&)> get, std::function<void(Owner&, V)> set) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [get, set](void* o, const Json& j, FieldReader& r) {
        Owner& owner = *static_cast<Owner*>(o);
        // Shared, because the binders outlive this call: each writes into value and then has it
        // set again. owner is held by reference and must still exist then.
        auto value = std::make_shared<V>(get(owner));
        auto failed = std::make_shared<bool>(false);
        PropertyReader reader(r, [&owner, set, value, failed] {
            if (!*failed) set(owner, *value);
        });
        FieldCodec<V>::Read(j, *value, reader);
        *failed = reader.failed();
        // A property holding a reference is thus set first with null and later with the bound
        // object.
        if (!*failed) set(owner, *value);
    };
    f.write = [get](const void* o) { return FieldCodec<V>::Write(get(*static_cast<const Owner*>(o))); };
    if constexpr (HasRemap<V>)
        f.remap = [get, set](void* o, const RefRemap& m) {
            Owner& owner = *static_cast<Owner*>(o);
            V v = get(owner);
            FieldCodec<V>::Remap(v, m);
            set(owner, v);
        };
    return f;
}
}  // namespace codec_detail
