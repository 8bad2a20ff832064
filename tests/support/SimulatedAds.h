#pragma once
// The ad simulator installed behind AdsUtility for one test, without its
// overlay, and everything put back afterwards.

#include <gtest/gtest.h>

#include <memory>

#include "game/services/AdFill.h"
#include "game/services/AdSimulator.h"
#include "game/services/AdsUtility.h"

class SimulatedAds : public ::testing::Test {
protected:
    void Install(AdFill fill) {
        ads = std::make_shared<AdSimulator>(fill);
        AdsUtility::Reset();
        AdsUtility::Install(ads, ads, ads);
    }
    void SetUp() override { Install(AdFill::Fill); }
    void TearDown() override { AdsUtility::Reset(); }

    // Real seconds in steps of one frame.
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60.0f) ads->Advance(1.0f / 60.0f);
    }

    std::shared_ptr<AdSimulator> ads;
};
