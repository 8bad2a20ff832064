/*
 * Converts rotations and colours between JSON and engine values, and gives the path text for an
 * object reference. Both readers parse into local defaults through ReadFloats and assign the
 * result only on success, so a rejected value leaves the target unchanged and is reported through
 * the FieldReader.
 */
#include "engine/reflect/FieldCodec.h"

#include <cstdio>

namespace codec_detail {
std::string ObjectPath(const Object* o) {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
    // A component is identified by its owner's path, so the result doesn't tell apart two
    // components on one object. Null or ownerless input gives an empty string.
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject ? c->gameObject->Path() : std::string();
    return {};
}

// Arrays need exactly n numbers. Objects may omit names, which keep the caller's defaults, but an
// unknown name fails. On failure, out may already be partly overwritten.
bool ReadFloats(const Json& j, float* out, int n, const char* const* names) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<std::size_t>(i)].is_number()) return false;
            out[i] = j[static_cast<std::size_t>(i)].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            int k = -1;
            for (int i = 0; i < n; ++i)
                if (it.key() == names[i]) k = i;
            if (k < 0 || !it.value().is_number()) return false;
            out[k] = it.value().get<float>();
        }
        return true;
    }
    return false;
}
}  // namespace codec_detail

void FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, FieldReader& r) {
    float v[4] = {0, 0, 0, 1};
    static const char* const names[] = {"x", "y", "z", "w"};
    // Length decides the meaning: three numbers are Euler degrees, four a quaternion.
    if (j.is_array() && j.size() == 3 && codec_detail::ReadFloats(j, v, 3, names)) {
        out = Quat::Euler(v[0], v[1], v[2]);
    } else if (codec_detail::ReadFloats(j, v, 4, names)) {
        // The constructor takes w first, while the JSON order is x, y, z, w.
        out = Quat::Normalize(Quaternion(v[3], v[0], v[1], v[2]));
    } else {
        r.Fail("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    }
}

Json FieldCodec<Quaternion>::Write(const Quaternion& q) {
    Vector3 e = Quat::EulerAngles(q);
    // Three numbers, so Read takes them back as Euler angles.
    return Json::array({e.x, e.y, e.z});
}

void FieldCodec<Color>::Read(const Json& j, Color& out, FieldReader& r) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned rr = 0, gg = 0, bb = 0, aa = 255;
        bool ok = false;
        // Six digits leave alpha at 255: "#ff8000" gives 1, 128/255, 0 and alpha 1.
        if (s.size() == 7 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x", &rr, &gg, &bb) == 3;
        if (s.size() == 9 && s[0] == '#') ok = std::sscanf(s.c_str() + 1, "%02x%02x%02x%02x", &rr, &gg, &bb, &aa) == 4;
        if (!ok) return r.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        out = Color(rr / 255.0f, gg / 255.0f, bb / 255.0f, aa / 255.0f);
        return;
    }
    float v[4] = {1, 1, 1, 1};
    static const char* const names[] = {"r", "g", "b", "a"};
    bool ok = (j.is_array() && j.size() == 3) ? codec_detail::ReadFloats(j, v, 3, names)
                                              : codec_detail::ReadFloats(j, v, 4, names);
    if (!ok) return r.Fail("expected a colour [r, g, b] or [r, g, b, a]");
    out = Color(v[0], v[1], v[2], v[3]);
}

Json FieldCodec<Color>::Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
