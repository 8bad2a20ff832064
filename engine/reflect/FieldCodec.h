/*
 * Turns JSON into C++ values and back, with the codec chosen at compile time from the value's
 * type. Read fills a value in place and reports bad input through FieldReader::Fail; Write returns
 * the JSON. Vectors and registered structs pass their elements and fields on to other codecs, so
 * these nest. References take a second step: Read leaves them null and queues a binder that fills
 * the same slot later, so the storage being read must stay where it is until then. Remap, where a
 * codec has it, swaps references for the objects they map to.
 */
#pragma once
// How each kind of field value is read from and written to JSON:
// int32_t, float, bool, std::string, registered enums, Vector2/3/4,
// Quaternion, Color, Ref<GameObject>, Ref<SomeComponent>, registered plain
// structs, and std::vector of any of these.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/reflect/EnumNames.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/reflect/StructRegistry.h"

// Left undefined, so a type that no specialisation matches, such as double, fails to compile. A
// class type does compile, because the struct codec below takes it, and is refused at load if it
// was not registered.
template <class T, class = void>
struct FieldCodec;

namespace codec_detail {
// Ref and std::vector are classes too. The struct codec excludes them with these traits; otherwise
// two specialisations would match equally and the choice would be ambiguous.
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T, class = void> struct HasEnumNames : std::false_type {};
template <class T> struct HasEnumNames<T, std::void_t<decltype(EnumNames<T>::list())>> : std::true_type {};
std::string ObjectPath(const Object* o);
}  // namespace codec_detail

template <>
struct FieldCodec<int32_t> {
    static void Read(const Json& j, int32_t& out, FieldReader& r) {
        if (j.is_number_integer()) {
            // Taken as 64 bits first, so 3000000000 is caught by the range test instead of being
            // cut down to a wrong int32_t.
            auto v = j.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return r.Fail("integer out of range");
            out = static_cast<int32_t>(v);
        } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
            // A float with no fraction counts as an integer: 3.0 gives 3, while 3.5 fails the
            // floor test and is refused.
            double v = j.get<double>();
            if (v < INT32_MIN || v > INT32_MAX) return r.Fail("integer out of range");
            out = static_cast<int32_t>(v);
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
    static Json Write(const float& v) { return v; }
};

template <>
struct FieldCodec<bool> {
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
bool ReadFloats(const Json& j, float* out, int n, const char* const* names);
}

template <>
struct FieldCodec<Vector2> {
    static void Read(const Json& j, Vector2& out, FieldReader& r) {
        static const char* const names[] = {"x", "y"};
        // ReadFloats writes through a pointer to x, so the components must lie next to each other
        // as floats. The same holds for Vector3 and Vector4.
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
    // Accepts a listed name or the number of a listed value. For CameraClearFlags, "SolidColor"
    // and 1 both give SolidColor, and 7 fails. An enum without EnumNames takes integers only and
    // casts them as they are.
    static void Read(const Json& j, E& out, FieldReader& r) {
        if constexpr (codec_detail::HasEnumNames<E>::value) {
            if (j.is_string()) {
                for (const auto& [value, name] : EnumNames<E>::list())
                    if (j.get<std::string>() == name) { out = value; return; }
                return r.Fail("unknown value '" + j.get<std::string>() + "'");
            }
        }
        if (!j.is_number_integer()) return r.Fail("expected an enumeration name");
        auto raw = j.get<int64_t>();
        if constexpr (codec_detail::HasEnumNames<E>::value) {
            for (const auto& [value, name] : EnumNames<E>::list())
                if (static_cast<int64_t>(value) == raw) { out = value; return; }
            return r.Fail("no enumeration value " + std::to_string(raw));
        }
        out = static_cast<E>(raw);
    }
    static Json Write(const E& v) {
        if constexpr (codec_detail::HasEnumNames<E>::value) {
            // A value missing from the list falls through and is written as its number.
            for (const auto& [value, name] : EnumNames<E>::list())
                if (value == v) return name;
        }
        return static_cast<int64_t>(v);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, FieldReader& r) {
        // Cleared at once, so null in the file and a reference still waiting for its binder both
        // read as null.
        out = nullptr;
        if (j.is_null()) return;
        if (!j.is_string() && !j.is_number_integer()) return r.Fail("expected a reference (path, id or null)");
        // The binder keeps a reference to out, not a copy, so out must not move or be destroyed
        // before the binder runs.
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
    static Json Write(const Ref<T>& v) {
        if (T* p = v.get()) return codec_detail::ObjectPath(p);
        return nullptr;
    }
    static void Remap(Ref<T>& v, const RefRemap& m) {
        // static_cast makes no run-time check, so m must return a T for a T, be it a copy or the
        // object itself.
        if (T* p = v.get()) v = static_cast<T*>(m(p));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, FieldReader& r) {
        if (!j.is_array()) return r.Fail("expected an array");
        // Sized first: deferred references point into the elements.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], r);
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<T>::Write(e));
        return a;
    }
    // Exists only when the element type can be remapped. std::vector<int32_t> has none, so
    // HasRemap is false for it and MakeField leaves FieldInfo::remap empty.
    static void Remap(std::vector<T>& v, const RefRemap& m)
        requires requires(T& e, const RefRemap& mm) { FieldCodec<T>::Remap(e, mm); }
    {
        for (auto& e : v) FieldCodec<T>::Remap(e, m);
    }
};

// Registered plain structs, written as objects of their fields.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && !codec_detail::IsRef<T>::value &&
                                      !codec_detail::IsVector<T>::value>> {
    // Read passes its reader, so an unregistered type fails the load; Write and Remap pass null,
    // which gives an empty object and no change.
    static const StructType* Type(FieldReader* r) {
        const StructType* t = StructRegistry::Find(typeid(T));
        if (!t && r) r->Fail("value type is not registered");
        return t;
    }
    static void Read(const Json& j, T& out, FieldReader& r) {
        const StructType* t = Type(&r);
        if (!t) return;
        if (!j.is_object()) return r.Fail("expected an object with fields of " + t->name);
        // Keys absent from the JSON leave their fields as they were. An unknown key stops the
        // read, but fields set before it keep their new values. nlohmann::json iterates keys in
        // sorted order, not file order.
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
        // This codec has a Remap even for a struct without references, so a field's own remap may
        // be empty and is tested first: calling an empty std::function throws.
        if (const StructType* t = Type(nullptr))
            for (const auto& f : t->fields)
                if (f.remap) f.remap(&v, m);
    }
};
