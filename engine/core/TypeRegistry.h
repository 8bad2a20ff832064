/*
 * Turns members and methods of components and plain structs into type-erased functions that can be
 * looked up by name. A registration collects them through chained calls and hands the finished
 * description to its registry on Commit. MakeField wraps a member pointer in lambdas that cast the
 * untyped owner back and call the FieldCodec picked by the member's type; vector and struct codecs
 * call further codecs, so nesting follows the types. Reading reports errors through a FieldReader
 * and leaves references to be bound later, so an object being read must stay at its address until
 * then.
 */
#pragma once
// The table every component type declares beside its class: its name, its
// fields (by their own names) and its bindable operations. Scene files,
// Instantiate, button bindings and the scenario runner all go through it.
//
//   namespace {
//   const bool registered = ComponentRegistration<GameHandler>("GameHandler")
//       .Field("LoadingScreen", &GameHandler::LoadingScreen)
//       .Field("Levels", &GameHandler::Levels)
//       .Op("Restart", &GameHandler::Restart)
//       .Commit();
//   }
//
// Field values: int32_t, float, bool, std::string, registered enums,
// Vector2/3/4, Quaternion, Color, Ref<GameObject>, Ref<SomeComponent>,
// registered plain structs, and std::vector of any of these.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

using Json = nlohmann::json;

// What a field's reader reports to the file loader.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // The value does not fit the field; the load fails with this message.
    virtual void Fail(const std::string& message) = 0;
    // `value` names an object (path or id); `bind` runs once the whole file is
    // read, with the object found, and returns false with `error` set when the
    // object does not fit (no such component).
    using Binder = std::function<bool(GameObject* target, std::string& error)>;
    // The binder made by the Ref codec holds the address of the field, so the owner must not move
    // or be freed before it runs. For component references it also calls straight into `target`,
    // which therefore must not be null.
    virtual void DeferRef(const Json& value, Binder bind) = 0;
};

// For Instantiate: maps an object of the original subtree to its copy;
// anything else maps to itself.
using RefRemap = std::function<Object*(Object*)>;

template <class E>
struct EnumNames;  // specialise with: static const std::vector<std::pair<E, const char*>>& list();

// Expand it at global scope, where EnumNames lives, and ahead of the first codec use for E, since
// a specialisation has to be declared before it is needed. The arguments are braced pairs of value
// and name, and the caller adds the final semicolon.
#define REGISTER_ENUM(E, ...)                                                     \
    template <>                                                                   \
    struct EnumNames<E> {                                                         \
        static const std::vector<std::pair<E, const char*>>& list() {             \
            static const std::vector<std::pair<E, const char*>> l{__VA_ARGS__};   \
            return l;                                                             \
        }                                                                         \
    }

// `owner` must be the address of exactly the type the field was registered for. The lambdas cast
// the untyped pointer straight back, so a pointer to a base part at another offset would reach the
// wrong memory.
struct FieldInfo {
    std::string name;
    std::function<void(void* owner, const Json& value, FieldReader& reader)> read;
    std::function<Json(const void* owner)> write;
    std::function<void(void* owner, const RefRemap& remap)> remap;  // empty when the field holds no reference
};

class StructType {
public:
    std::string name;
    // std::type_index has no default constructor, so void holds the place until a registration
    // sets the real type.
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
};

class StructRegistry {
public:
    static void Register(StructType type);
    static const StructType* Find(std::type_index type);
};

// Left undefined on purpose of lookup: a member type that no specialisation matches, such as
// double, stops the build. The second parameter gives the enum and struct versions a place for
// their enable_if conditions.
template <class T, class = void>
struct FieldCodec;

namespace codec_detail {
// IsRef and IsVector keep these two class templates out of the struct codec, whose condition would
// otherwise match them as well as their own codecs do.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T, class = void> struct HasEnumNames : std::false_type {};
// The primary EnumNames is incomplete, so for an enum without REGISTER_ENUM the expression list()
// drops out and the false version is chosen.
template <class T> struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::list())>> : std::true_type {};
std::string ObjectPath(const Object* o);
}  // namespace codec_detail

template <>
struct FieldCodec<int32_t> {
    static void Read(const Json& j, int32_t& out, FieldReader& r) {
        if (j.is_number_integer()) {
            // Taken as 64 bits first, so 2147483648 is seen to be out of range instead of being
            // narrowed before the test.
            auto v = j.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return r.Fail("integer out of range");
            out = static_cast<int32_t>(v);
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            // Files may spell a whole number as a float: 3.0 reads as 3, while 3.5 ends in the
            // error below.
            out = static_cast<int32_t>(j.get<double>());
        } else {
            r.Fail("expected an integer");
        }
    }
    static Json Write(const int32_t& v) { return v; }
};

template <>
struct FieldCodec<float> {
    static void Read(const Json& j, float& out, FieldReader& r) {
        if (j.is_number()) out = j.get<float>();
        else r.Fail("expected a number");
    }
    // Json stores a double, so 0.1f is kept as 0.10000000149011612, which narrows back to the same
    // float.
    static Json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<bool> {
    // Numbers are not converted: 0 and 1 fail here.
    static void Read(const Json& j, bool& out, FieldReader& r) {
        if (j.is_boolean()) out = j.get<bool>();
        else r.Fail("expected true or false");
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void Read(const Json& j, std::string& out, FieldReader& r) {
        if (j.is_string()) out = j.get<std::string>();
        else r.Fail("expected a string");
    }
    static Json Write(const std::string& v) { return v; }
};

namespace codec_detail {
// The vector codecs pass the address of x and a count, so x, y, z and w must be adjacent floats in
// that order.
bool ReadFloats(const Json& j, float* out, int n, const char* const* names);
}

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& out, FieldReader& r) {
        static const char* const names[] = {"x", "y"};
        if (!codec_detail::ReadFloats(j, &out.x, 2, names)) r.Fail("expected [x, y]");
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static void Read(const Json& j, Vector3& out, FieldReader& r) {
        static const char* const names[] = {"x", "y", "z"};
        if (!codec_detail::ReadFloats(j, &out.x, 3, names)) r.Fail("expected [x, y, z]");
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> {
    static void Read(const Json& j, Vector4& out, FieldReader& r) {
        static const char* const names[] = {"x", "y", "z", "w"};
        if (!codec_detail::ReadFloats(j, &out.x, 4, names)) r.Fail("expected [x, y, z, w]");
    }
    static Json Write(const Vector4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Written as Euler degrees [x, y, z]; [x, y, z, w] is read as a quaternion.
template <>
struct FieldCodec<Quaternion> {
    static void Read(const Json& j, Quaternion& out, FieldReader& r);
    static Json Write(const Quaternion& v);
};

// [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void Read(const Json& j, Color& out, FieldReader& r);
    static Json Write(const Color& v);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Names are tried first when the enum has them, and an unknown name fails. An integer is
    // accepted with or without a name list, and is not looked up in it.
    static void Read(const Json& j, E& out, FieldReader& r) {
        if constexpr (codec_detail::HasEnumNames<E>::value) {
            if (j.is_string()) {
                for (const auto& [value, name] : EnumNames<E>::list())
                    if (j.get<std::string>() == name) { out = value; return; }
                return r.Fail("unknown value '" + j.get<std::string>() + "'");
            }
        }
        if (j.is_number_integer()) out = static_cast<E>(j.get<int64_t>());
        else r.Fail("expected an enumeration name");
    }
    // A value without a name is written as its number, which Read takes back. If two names share a
    // value, the one listed first is written, though Read accepts both.
    static Json Write(const E& v) {
        if constexpr (codec_detail::HasEnumNames<E>::value) {
            for (const auto& [value, name] : EnumNames<E>::list())
                if (value == v) return name;
        }
        return static_cast<int64_t>(v);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, FieldReader& r) {
        // Cleared at once, so the field is null until its binder runs and stays null if the file
        // says null or the binding fails.
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string() && !j.is_number_integer()) return r.Fail("expected a reference (path, id or null)");
        // `out` is captured by reference because the assignment happens after this function has
        // returned.
        r.DeferRef(j, [&out](GameObject* go, std::string& error) {
            if constexpr (std::is_same_v<T, GameObject>) {
                out = go;
            } else {
                T* c = go->GetComponent<T>();
                if (!c) {
                    error = "object '" + go->Path() + "' has no component of the referenced type";
                    return false;
                }
                out = c;
            }
            return true;
        });
    }
    // An empty reference becomes JSON null, which Read accepts.
    static Json Write(const Ref<T>& v) {
        if (T* p = v.get()) return codec_detail::ObjectPath(p);
        return nullptr;
    }
    // Null references never reach the map. The cast relies on the map returning a T for a T, so a
    // component must map to a component of the same type.
    static void Remap(Ref<T>& v, const RefRemap& m) {
        if (T* p = v.get()) v = static_cast<T*>(m(p));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, FieldReader& r) {
        if (!j.is_array()) return r.Fail("expected an array");
        // Sized first: deferred references point into the elements.
        out.clear();
        // Clearing first makes each element start from its default, so a struct element whose JSON
        // omits a field does not show a value from the old contents.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], r);
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    // Exists for vectors of any element type, but does nothing unless the element's codec has a
    // Remap itself; the test makes vectors of vectors and of structs work too.
    static void Remap(std::vector<T>& v, const RefRemap& m) {
        if constexpr (requires(T& e) { FieldCodec<T>::Remap(e, m); })
            for (auto& e : v) FieldCodec<T>::Remap(e, m);
    }
};

// Registered plain structs, written as objects of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !codec_detail::IsRef<T>::value &&
                                      !codec_detail::IsVector<T>::value>> {
    // The lookup happens at each use and not at registration, so a struct and the components that
    // hold it may register in either order. Without an entry, Read fails, Write gives an empty
    // object and Remap leaves the value alone, as only Read passes a reader.
    static const StructType* Type(FieldReader* r) {
        const StructType* t = StructRegistry::Find(typeid(T));
        if (!t && r) r->Fail("value type is not registered");
        return t;
    }
    static void Read(const Json& j, T& out, FieldReader& r) {
        const StructType* t = Type(&r);
        if (!t) return;
        if (!j.is_object()) return r.Fail("expected an object with fields of " + t->name);
        // Driven by the keys in the JSON, so fields it does not mention keep the value they had.
        // An unknown key ends the loop, with the fields before it already read.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = nullptr;
            for (const auto& fi : t->fields)
                if (fi.name == it.key()) f = &fi;
            if (!f) return r.Fail("unknown field '" + it.key() + "' of " + t->name);
            f->read(&out, it.value(), r);
        }
    }
    static Json Write(const T& v) {
        Json o = Json::object();
        if (const StructType* t = Type(nullptr))
            for (const auto& f : t->fields) o[f.name] = f.write(&v);
        return o;
    }
    static void Remap(T& v, const RefRemap& m) {
        if (const StructType* t = Type(nullptr))
            for (const auto& f : t->fields)
                if (f.remap) f.remap(&v, m);
    }
};

namespace codec_detail {
// Decides whether a field gets a remap function at all. Codecs for numbers, strings and colours
// have no Remap, so those fields can be skipped by testing for an empty function.
template <class V>
constexpr bool HasRemap = requires(V& v, const RefRemap& m) { FieldCodec<V>::Remap(v, m); };

// The codec is fixed at compile time from V. A member of type std::vector<Ref<GameObject>> uses
// the vector codec, which calls the Ref codec for each element. The lambdas hold only the member
// pointer, so one FieldInfo serves every object of type Owner.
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
    f.read = [set](void* o, const Json& j, FieldReader& r) {
        // Read into a local and handed to the setter, so whatever the setter does besides storing
        // also happens on load.
        V v{};
        FieldCodec<V>::Read(j, v, r);
        set(*static_cast<Owner*>(o), v);
    };
    f.write = [get](const void* o) { return FieldCodec<V>::Write(get(*static_cast<const Owner*>(o))); };
    return f;
}
}  // namespace codec_detail

// The argument of a button binding.
struct OpArgument {
    // monostate means no argument was given. Invokers ask for the alternative they need and fall
    // back to 0, false, an empty string or null when the variant holds something else.
    std::variant<std::monostate, int32_t, float, bool, std::string, Ref<GameObject>> value;
};

struct OpInfo {
    enum class Arg { None, Int, Float, Bool, String, Object };
    std::string name;
    Arg arg = Arg::None;
    // `target` must be an object of the class that registered the operation, or of one derived
    // from it, because the invokers downcast without a check.
    std::function<void(Component& target, const OpArgument& argument)> invoke;
};

class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    // Kept as a type index and not as a pointer, so a derived type can be registered before its
    // base.
    std::optional<std::type_index> base;  // a registered base whose fields and ops are inherited
    std::function<Component*(GameObject&)> add;                        // AddComponent
    // Empty when the component cannot be copy-constructed, so test it before calling.
    std::function<Component*(const Component&, GameObject&)> clone;    // copy onto another object
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    // Own fields first, then the base's.
    const FieldInfo* FindField(std::string_view field) const;
    const OpInfo* FindOp(std::string_view op) const;
    // Every field, base fields first.
    std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
public:
    static void Register(ComponentType type);
    static const ComponentType* Find(std::string_view name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Of(const Component& c) { return Find(typeid(c)); }
    static std::vector<const ComponentType*> All();
};

template <class T>
class ComponentRegistration {
public:
    explicit ComponentRegistration(std::string name) {
        type_.name = std::move(name);
        type_.type = typeid(T);
        type_.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        if constexpr (std::is_copy_constructible_v<T>)
            type_.clone = [](const Component& src, GameObject& go) -> Component* {
                // `src` must be a T in its own right. From an object of a class derived from T,
                // only the T part would be copied.
                return go.AttachComponent(std::make_unique<T>(static_cast<const T&>(src)));
            };
    }
    template <class B>
    ComponentRegistration& Base() {
        // Only the link is recorded here; the base's fields and operations are not copied into
        // this type.
        static_assert(std::is_base_of_v<B, T>);
        type_.base = std::type_index(typeid(B));
        return *this;
    }
    template <class V, class C>
    ComponentRegistration& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        // Naming an inherited member as &T::x yields a pointer to a member of the base that
        // declares it. The cast turns it into a member of T, which matches the T pointer that
        // MakeField recovers from the untyped owner.
        type_.fields.push_back(codec_detail::MakeField<T, V>(std::move(name), static_cast<V T::*>(member)));
        return *this;
    }
    // A value read and written through the component's own accessors.
    template <class V>
    ComponentRegistration& Property(std::string name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
        // V cannot be deduced from lambdas passed as accessors, so such callers name it, as in
        // Property<float>(...).
        type_.fields.push_back(codec_detail::MakeProperty<T, V>(std::move(name), std::move(get), std::move(set)));
        return *this;
    }
    // Takes non-const methods that return void. C may be a base of T, so inherited methods can be
    // registered for the derived type.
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
        if constexpr (std::is_same_v<Plain, int32_t> || std::is_enum_v<Plain>) {
            // Enums travel as integers and are cast back for the call; without an integer argument
            // the method gets 0.
            op.arg = OpInfo::Arg::Int;
            op.invoke = [fn](Component& c, const OpArgument& a) {
                auto* v = std::get_if<int32_t>(&a.value);
                (static_cast<T&>(c).*fn)(static_cast<Plain>(v ? *v : 0));
            };
        } else if constexpr (std::is_same_v<Plain, float>) {
            op.arg = OpInfo::Arg::Float;
            op.invoke = [fn](Component& c, const OpArgument& a) {
                float v = 0;
                // An integer argument is widened, so a binding that holds 3 calls a float method
                // with 3.0.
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
            op.invoke = [fn](Component& c, const OpArgument& a) {
                GameObject* go = nullptr;
                if (auto* r = std::get_if<Ref<GameObject>>(&a.value)) go = r->get();
                // Stays null when no object was given, the reference is empty or the object lacks
                // the component. The method is called all the same, so it has to expect null.
                Target* target = nullptr;
                if constexpr (std::is_same_v<Target, GameObject>) target = go;
                else if (go) target = go->GetComponent<Target>();
                (static_cast<T&>(c).*fn)(target);
            };
        } else {
            // The condition depends on A, so it is checked only when this branch is instantiated;
            // a plain false could be rejected for every use of the template.
            static_assert(sizeof(A) == 0, "unsupported operation argument");
        }
        type_.ops.push_back(std::move(op));
        return *this;
    }
    // Must come last and only once, since it moves the collected description away. Returning true
    // lets a namespace-scope constant be initialised with it, which is what runs the registration
    // at start-up.
    bool Commit() {
        TypeRegistry::Register(std::move(type_));
        return true;
    }

private:
    ComponentType type_;
};

// The counterpart for plain structs, with fields only. What it commits is what the struct codec
// finds by typeid(T), so it must have run before a value of T is read or written.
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
        // Moves the description out as well, so the registration object is spent after this call.
        StructRegistry::Register(std::move(type_));
        return true;
    }

private:
    StructType type_;
};
