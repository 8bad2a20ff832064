/*
 * Collects a component type's factory, copier, fields and operations in one ComponentType through
 * chained calls, then hands it to TypeRegistry. The templates turn typed member pointers into
 * closures over plain Component references, so callers can add, copy or invoke without knowing T.
 * Those closures cast to T unchecked, so they must only be given components that are a T. Commit
 * comes last because it moves the collected type away.
 */
#pragma once
// Builds a component type's table beside its class; see TypeRegistry.h and
// ComponentTable.h.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/reflect/ComponentTable.h"
#include "engine/reflect/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/MemberFields.h"
#include "engine/reflect/OpInfo.h"
#include "engine/reflect/TypeRegistry.h"

template <class T>
class ComponentRegistration {
public:
    explicit ComponentRegistration(std::string name) {
        type_.name = std::move(name);
        type_.type = typeid(T);
        type_.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        // For a T without a copy constructor, clone stays an empty std::function, and calling that
        // throws, so test it first.
        if constexpr (std::is_copy_constructible_v<T>)
            type_.clone = [](const Component& src, GameObject& go) -> Component* {
                return go.AttachComponent(GameObject::Made(std::make_unique<T>(static_cast<const T&>(src))));
            };
    }
    template <class B>
    ComponentRegistration& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // Only the type's identity is stored and it is looked up when needed, so the base may
        // register after T. A second call replaces the first base.
        type_.base = std::type_index(typeid(B));
        return *this;
    }
    template <class V, class C>
    ComponentRegistration& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // The cast lets T list a member it inherits from C, while the field works on T throughout.
        type_.fields.push_back(codec_detail::MakeField<T, V>(std::move(name), static_cast<V T::*>(member)));
        return *this;
    }
    // A value read and written through the component's own accessors.
    template <class V>
    ComponentRegistration& Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
        type_.fields.push_back(codec_detail::MakeProperty<T, V>(std::move(name), std::move(get), std::move(set)));
        return *this;
    }
    template <class C>
    ComponentRegistration& Op(std::string name, void (C::*fn)()) {
        type_.ops.push_back({std::move(name), OpInfo::Arg::None,
                             [fn](Component& c, const OpArgument&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    template <class C, class A>
    ComponentRegistration& Op(std::string name, void (C::*fn)(A)) {
        using Plain = std::remove_cvref_t<A>;
        OpInfo op{std::move(name), OpInfo::Arg::None, {}};
        // Enums travel as int32_t and are cast back without a range check. An argument of another
        // kind calls the method with 0.
        if constexpr (std::is_same_v<Plain, int32_t> || std::is_enum_v<Plain>) {
            op.arg = OpInfo::Arg::Int;
            op.invoke = [fn](Component& c, const OpArgument& a) {
                auto* v = std::get_if<int32_t>(&a.value);
                (static_cast<T&>(c).*fn)(static_cast<Plain>(v ? *v : 0));
            };
        } else if constexpr (std::is_same_v<Plain, float>) {
            op.arg = OpInfo::Arg::Float;
            op.invoke = [fn](Component& c, const OpArgument& a) {
                float v = 0;
                // An integer argument is accepted too, so 3 arrives as 3.0f; other kinds give 0.
                if (auto* f = std::get_if<float>(&a.value)) v = *f;
                else if (auto* i = std::get_if<int32_t>(&a.value)) v = static_cast<float>(*i);
                (static_cast<T&>(c).*fn)(v);
            };
        } else if constexpr (std::is_same_v<Plain, bool>) {
            op.arg = OpInfo::Arg::Bool;
            op.invoke = [fn](Component& c, const OpArgument& a) {
                auto* v = std::get_if<bool>(&a.value);
                (static_cast<T&>(c).*fn)(v ? *v : false);
            };
        } else if constexpr (std::is_same_v<Plain, std::string>) {
            op.arg = OpInfo::Arg::String;
            op.invoke = [fn](Component& c, const OpArgument& a) {
                auto* v = std::get_if<std::string>(&a.value);
                (static_cast<T&>(c).*fn)(v ? *v : std::string());
            };
        } else if constexpr (std::is_pointer_v<Plain>) {
            using Target = std::remove_cv_t<std::remove_pointer_t<Plain>>;
            op.arg = OpInfo::Arg::Object;
            // The reference is resolved on each invocation. A GameObject parameter gets the object
            // itself; other pointer types get that object's matching component. The method must
            // accept null, which it receives when the argument holds no object reference, or the
            // reference yields null.
            op.invoke = [fn](Component& c, const OpArgument& a) {
                GameObject* go = nullptr;
                if (auto* r = std::get_if<Ref<GameObject>>(&a.value)) go = r->get();
                Target* target = nullptr;
                if constexpr (std::is_same_v<Target, GameObject>) target = go;
                else if (go) target = go->GetComponent<Target>();
                (static_cast<T&>(c).*fn)(target);
            };
        } else {
            // The condition depends on A, so it fails only when an operation with such a parameter
            // is instantiated.
            static_assert(sizeof(A) == 0, "unsupported operation argument");
        }
        type_.ops.push_back(std::move(op));
        return *this;
    }
    bool Commit() {
        // Returns true so that a static bool's initializer can run the whole chain.
        TypeRegistry::Register(std::move(type_));
        return true;
    }

private:
    ComponentType type_;
};
