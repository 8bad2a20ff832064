#pragma once
// Declares a plain struct beside its definition, so fields of its type
// (and arrays of it) can be read from scene files.

#include <string>
#include <typeindex>

#include "engine/reflect/MemberFields.h"
#include "engine/reflect/StructRegistry.h"

template <class T>
class StructRegistration {
public:
    explicit StructRegistration(std::string name) {
        type_.name = std::move(name);
        type_.type = typeid(T);
    }
    template <class V>
    StructRegistration& Field(std::string name, V T::*member) {
        type_.fields.push_back(codec_detail::MakeField<T, V>(std::move(name), member));
        return *this;
    }
    bool Commit() {
        StructRegistry::Register(std::move(type_));
        return true;
    }

private:
    StructType type_;
};
