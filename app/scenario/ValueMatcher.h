#pragma once
// Compares a value read through a field table (as JSON) with the value a
// script wrote: numbers within a small tolerance, vectors written "x,y,z",
// booleans true/false, strings as they are, empty references as "null".

#include <string>

#include <nlohmann/json.hpp>

class ValueMatcher {
public:
    static bool Matches(const nlohmann::json& actual, const std::string& expected);
    // The value as a script would write it, for messages.
    static std::string Show(const nlohmann::json& value);
    static bool NearlyEqual(double a, double b);
};
