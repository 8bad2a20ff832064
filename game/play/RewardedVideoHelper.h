#pragma once
// Asks for rewarded videos and grants what they were asked for, in both
// scenes: in the menu 200 coins or a fifth on top of the next level's reward,
// in a level a revive or the double reward. While enabled it hears every
// watched video and grants by its own rewardType, the purpose of its last
// request (Coins before any). A video closed early or not there grants
// nothing, so the offer stays as it was.
//
// It must sit on an object that stays active while the failure panel goes,
// since the revive's re-arming waits on it.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "game/play/RewardType.h"
#include "game/services/ServiceEvent.h"

class RewardedVideoHelper : public Behaviour {
public:
    RewardType rewardType = RewardType::Coins;

    static constexpr int32_t kFreeCoins = 200;
    static constexpr float kRewardPercentage = 0.2f;  // of the next level's reward, on top
    static constexpr float kReviveRise = 50;          // units straight up
    static constexpr float kRearmSeconds = 3;         // real time until a crash detector that fired counts again

    void OnEnable() override;
    void OnDisable() override;

    void ShowRewardedVideoForCoins();
    void ShowRewardedVideoForRewardedPercentage();
    void ShowRewardedVideoForRevive();
    void ShowRewardedVideoForDoubleReward();
    void Reward();

    Routine DelayedDamage();

private:
    void Show(RewardType purpose);
    void Revive();
    void DoubleReward();

    ServiceEvent::Token subscription_ = 0;
};
