/*
 * Checks that a stored preference can be read back with its type, though the caller gives just the
 * key. Each test starts from an empty store, writes values through PlayerPrefs or fills a
 * PrefValue by hand, and compares what the probe reads or prints.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "app/scenario/PrefProbe.h"
#include "engine/prefs/PlayerPrefs.h"

namespace {

class PrefProbeTest : public ::testing::Test {
protected:
    // The store is reached through static calls and so is shared by the tests; keys left over from
    // one would be seen by the next.
    void SetUp() override {
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }
    void TearDown() override { PlayerPrefs::DeleteAll(); }
};

TEST_F(PrefProbeTest, TellsTheStoredTypeEvenWhenItEqualsAProbeDefault) {
    // The probe asks with defaults 1 and 2: stored values equal to them must not confuse it.
    PlayerPrefs::SetInt("i1", 1);
    PlayerPrefs::SetInt("i2", 2);
    PlayerPrefs::SetFloat("f1", 1.0f);
    PlayerPrefs::SetFloat("f2", 2.0f);
    // NaN is not equal even to itself, so a probe that merely compares values could not recognise
    // it.
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetString("s", "1");
    PlayerPrefs::SetString("empty", "");

    const std::pair<const char*, PrefType> cases[] = {
        {"i1", PrefType::Int},    {"i2", PrefType::Int},   {"f1", PrefType::Float},     {"f2", PrefType::Float},
        {"nan", PrefType::Float}, {"s", PrefType::String}, {"empty", PrefType::String},
    };
    for (const auto& [key, type] : cases) {
        PrefValue v;
        ASSERT_TRUE(PrefProbe::Read(key, v)) << key;
        EXPECT_EQ(v.Type(), type) << key;
    }
    PrefValue v;
    ASSERT_TRUE(PrefProbe::Read("f2", v));
    EXPECT_EQ(std::get<float>(v.value), 2.0f);
    ASSERT_TRUE(PrefProbe::Read("s", v));
    EXPECT_EQ(std::get<std::string>(v.value), "1");
    // A missing key is told by the false result, so v needs no check here.
    EXPECT_FALSE(PrefProbe::Read("missing", v));
}

TEST_F(PrefProbeTest, DescribesValuesWithTheirType) {
    PrefValue v;
    v.value = int32_t{3};
    EXPECT_EQ(PrefProbe::Describe(v), "int 3");
    v.value = std::string("Ada");
    EXPECT_EQ(PrefProbe::Describe(v), "string \"Ada\"");
    v.value = 0.5f;
    EXPECT_EQ(PrefProbe::Describe(v), "float 0.5");
}

}  // namespace
