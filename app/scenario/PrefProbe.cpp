/*
 * Recovers a preference's stored type by elimination, int first, then float, then string, and
 * formats typed values for messages.
 */
#include "app/scenario/PrefProbe.h"

#include <bit>
#include <sstream>

#include "engine/prefs/PlayerPrefs.h"

bool PrefProbe::Read(std::string_view key, PrefValue& out) {
    if (!PlayerPrefs::HasKey(key)) return false;
    // A stored int 7 answers 7 both times; a key of another type answers 1 and 2, which differ, so
    // the float test follows.
    int32_t i1 = PlayerPrefs::GetInt(key, 1), i2 = PlayerPrefs::GetInt(key, 2);
    if (i1 == i2) {
        out.value = i1;
        return true;
    }
    // Compared by bits: a stored NaN is still a stored float.
    float f1 = PlayerPrefs::GetFloat(key, 1.0f), f2 = PlayerPrefs::GetFloat(key, 2.0f);
    if (std::bit_cast<uint32_t>(f1) == std::bit_cast<uint32_t>(f2)) {
        out.value = f1;
        return true;
    }
    // The key exists and is neither int nor float, so it is taken as a string without a second
    // test.
    out.value = PlayerPrefs::GetString(key, "");
    return true;
}

std::string PrefProbe::TypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

std::string PrefProbe::Describe(const PrefValue& value) {
    std::ostringstream out;
    out << TypeName(value.Type()) << " ";
    if (auto* i = std::get_if<int32_t>(&value.value))
        out << *i;
    else if (auto* f = std::get_if<float>(&value.value))
        out.precision(9), out << *f;
    else
        out << '"' << std::get<std::string>(value.value) << '"';
    return out.str();
}
