/*
 * Checks both directions between JSON values and script text: Matches compares a value with what a
 * script expects, and Show writes a value as text.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/scenario/ValueMatcher.h"

namespace {

using Json = nlohmann::json;

TEST(ValueMatcher, ComparesAsTheFieldsTypeReadsIt) {
    struct Case {
        Json actual;
        const char* expected;
        bool matches;
    };
    // The type of the actual value decides how the text is read: 3 equals "3.0" as a number, but
    // true does not equal "1". The tolerance scales, so 1000 accepts an error of 0.005 while 0.1
    // refuses one of 0.0002.
    const Case cases[] = {
        {true, "true", true},
        {true, "1", false},
        {false, "false", true},
        {3, "3", true},
        {3, "3.0", true},
        {3, "3.5", false},
        {3, "three", false},
        {0.1f, "0.1", true},  // float rounding is tolerated
        {0.1f, "0.1002", false},
        {1000.0f, "1000.005", true},  // the tolerance grows with the value
        {Json::array({1.0f, 2.5f, -3.0f}), "1,2.5,-3", true},
        {Json::array({1.0f, 2.5f, -3.0f}), "1, 2.5, -3", true},
        {Json::array({1.0f, 2.5f, -3.0f}), "1,2.5", false},
        {Json::array({1.0f, 2.5f, -3.0f}), "1,2.6,-3", false},
        {"Level 3", "Level 3", true},
        {"Level 3", "level 3", false},
        {nullptr, "null", true},
        {nullptr, "Canvas/OK", false},
        {Json::array({"a", "b"}), "[\"a\",\"b\"]", true},
        {Json::object({{"x", 1}}), "{\"x\": 2}", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueMatcher::Matches(c.actual, c.expected), c.matches) << c.actual.dump() << " vs " << c.expected;
}

TEST(ValueMatcher, ShowsValuesAsAScriptWritesThem) {
    EXPECT_EQ(ValueMatcher::Show(Json::array({1.0f, 2.5f, -3.0f})), "1,2.5,-3");
    EXPECT_EQ(ValueMatcher::Show("Canvas/OK"), "Canvas/OK");
    EXPECT_EQ(ValueMatcher::Show(nullptr), "null");
    // Widened to a double, 0.1f is about 0.100000001, yet the short form must come out.
    EXPECT_EQ(ValueMatcher::Show(0.1f), "0.1");
    EXPECT_EQ(ValueMatcher::Show(true), "true");
}

}  // namespace
