/*
 * Decides whether a JSON value read from the game equals the text a script gave, and prints such
 * values for messages. Matches picks its rule from the type of the actual value, never from the
 * look of the text, so "1" can match a number or a string but not a boolean. Numbers go through
 * ParseNumber, and those that are not integers then through NearlyEqual.
 */
#include "app/scenario/ValueMatcher.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

namespace {
// Accepts the text only when the whole of it, less blanks at its ends, is one number: " 2.5 "
// passes, "2.5x" and "" fail. The plus sign is skipped by hand because from_chars does not take
// one.
bool ParseNumber(std::string s, double& out) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(s.begin());
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && b != e;
}

bool AllNumbers(const nlohmann::json& a) {
    for (const auto& e : a)
        if (!e.is_number()) return false;
    return true;
}

std::string Number(double v) {
    std::ostringstream out;
    // Seven significant digits hide the noise of a float widened to double: 0.1f shows as 0.1, not
    // 0.10000000149.
    out.precision(7);
    out << v;
    return out.str();
}
}  // namespace

bool ValueMatcher::NearlyEqual(double a, double b) {
    // Also settles equal infinities, whose difference would be nan and fail the test below. At
    // 1000 that test allows a gap of about 0.0101.
    if (a == b) return true;
    // Floats pass through scene files and arithmetic; 1e-4 absolute covers
    // positions and angles, the relative part large values.
    return std::fabs(a - b) <= 1e-4 + 1e-5 * std::max(std::fabs(a), std::fabs(b));
}

bool ValueMatcher::Matches(const nlohmann::json& actual, const std::string& expected) {
    if (actual.is_boolean()) {
        if (expected != "true" && expected != "false") return false;
        return actual.get<bool>() == (expected == "true");
    }
    if (actual.is_number_integer()) {
        double v = 0;
        // Integers get no tolerance: "3" and "3.0" match 3, "3.00001" does not.
        return ParseNumber(expected, v) && v == std::floor(v) && static_cast<int64_t>(v) == actual.get<int64_t>();
    }
    if (actual.is_number()) {
        double v = 0;
        return ParseNumber(expected, v) && NearlyEqual(actual.get<double>(), v);
    }
    if (actual.is_null()) return expected == "null" || expected == "none" || expected.empty();
    if (actual.is_string()) return actual.get<std::string>() == expected;
    if (actual.is_array() && AllNumbers(actual)) {
        std::vector<double> parts;
        std::stringstream in(expected);
        for (std::string item; std::getline(in, item, ',');) {
            double v = 0;
            if (!ParseNumber(item, v)) return false;
            parts.push_back(v);
        }
        // The count must agree before the loop indexes both sides; "1,2" never matches a vector of
        // three.
        if (parts.size() != actual.size()) return false;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (!NearlyEqual(actual[i].get<double>(), parts[i])) return false;
        return true;
    }
    // Lists and structures: the script writes them as JSON.
    nlohmann::json wanted = nlohmann::json::parse(expected, nullptr, false);
    return !wanted.is_discarded() && wanted == actual;
}

std::string ValueMatcher::Show(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "null";
    if (value.is_number_float()) return Number(value.get<double>());
    if (value.is_array() && !value.empty() && AllNumbers(value)) {
        std::string out;
        for (const auto& e : value)
            out += (out.empty() ? "" : ",") + (e.is_number_float() ? Number(e.get<double>()) : e.dump());
        return out;
    }
    return value.dump();
}
