#pragma once
// One saved preference: exactly one of the three value types a key may hold.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/prefs/StringKeyHash.h"

// The number in the store's `type` column. These values are on disk: never
// renumber them, only add.
enum class PrefType : int64_t { Int = 1, Float = 2, String = 3 };

struct PrefValue {
    std::variant<int32_t, float, std::string> value;

    PrefType Type() const {
        switch (value.index()) {
            case 0: return PrefType::Int;
            case 1: return PrefType::Float;
            default: return PrefType::String;
        }
    }
};

using PrefMap = std::unordered_map<std::string, PrefValue, StringKeyHash, std::equal_to<>>;
