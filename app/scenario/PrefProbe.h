#pragma once
// Reads a saved preference with the type it was stored as. PlayerPrefs only
// answers "as int/float/string with this default", so the type is told apart
// by asking twice with two different defaults: only the stored type returns
// the same value both times.

#include <string>
#include <string_view>

#include "engine/prefs/PrefValue.h"

class PrefProbe {
public:
    // False when the key is not in the store.
    static bool Read(std::string_view key, PrefValue& out);
    // "int 3", "float 0.5", "string \"abc\"" for messages.
    static std::string Describe(const PrefValue& value);
    static std::string TypeName(PrefType type);
};
