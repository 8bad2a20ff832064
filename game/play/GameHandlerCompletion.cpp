// The completion flow of the level controller: the celebration, the reward
// and the unlocks, the level-complete dialog with its counters, and the way
// out of it. A level that has failed for good does not complete. Every wait counts real time and every counter tween runs on
// unscaled time, since the sequence slows the game down itself.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/missions/LevelHandler.h"
#include "game/progress/MyGameConstants.h"
#include "game/progress/PrefKeys.h"
#include "game/progress/SavedCounter.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"

namespace {
constexpr float kDialogTimeScale = 0.001f;  // the game is never stopped outright

void SetActive(const Ref<GameObject>& object, bool value) {
    if (GameObject* go = object.get()) go->SetActive(value);
}

// The next aeroplane is there, not bought, and its saved price is below the balance.
bool NextPlaneAffordable(int32_t planeNo, std::size_t planeCount) {
    const int32_t next = planeNo + 1;
    if (next >= static_cast<int32_t>(planeCount)) return false;
    if (PlayerPrefs::GetInt(PrefKeys::UnlockedPlane(next), 0) != 0) return false;
    return PlayerPrefs::GetInt(PrefKeys::PlaneCost(next), 0) < PlayerPrefs::GetInt(MyGameConstants::Coins, 0);
}

// The reward with its bonus share, the product worked in 32-bit floats and
// truncated. A stored multiplier that would leave the integer range pays no bonus.
int32_t RewardWithBonus(int32_t reward) {
    const float multiplier = PlayerPrefs::GetFloat(PrefKeys::WinRewardMultiplier, 0.0f);
    const float bonus = multiplier * static_cast<float>(reward);
    const double total = static_cast<double>(reward) + std::trunc(static_cast<double>(bonus));
    if (!std::isfinite(bonus) || total < std::numeric_limits<int32_t>::min() ||
        total > std::numeric_limits<int32_t>::max()) {
        Debug::LogWarning("stored " + std::string(PrefKeys::WinRewardMultiplier) + " " + std::to_string(multiplier) + " puts reward " +
                          std::to_string(reward) + " out of range; paying it without a bonus");
        return reward;
    }
    return reward + static_cast<int32_t>(bonus);
}

// Opens the next level when the completed one was the newest open level;
// completing level 4 that way opens the second chapter.
void UnlockNextLevel(int32_t levelNo) {
    const int32_t unlocked = PlayerPrefs::GetInt(PrefKeys::UnlockedLevels, 1);
    if (levelNo + 1 != unlocked) return;
    SavedCounter::Add(PrefKeys::UnlockedLevels, 1, 1);
    if (levelNo == 4) PlayerPrefs::SetInt(PrefKeys::ChapterUnlockEffect, 1);
}

// The most stars taken in one completed flight of the level (0 once it has
// been completed without any); a negative stored count, which no flight
// leaves, gives way to this flight's.
void KeepBestStars(int32_t levelNo, int32_t stars) {
    const std::string key = PrefKeys::BestStars(levelNo);
    const int32_t best = PlayerPrefs::GetInt(key, -1);
    if (stars > best) PlayerPrefs::SetInt(key, stars);
}

// From `start` (0 unless given) to `end` in real time, each value written in decimal into the text.
void CountUp(const Ref<Text>& text, int32_t end, float duration, float delay, int32_t start = 0) {
    Text* target = text.get();
    if (!target) return;
    Tweens::To([start] { return start; },
               [text](int32_t value) {
                   if (Text* t = text.get()) t->text = std::to_string(value);
               },
               end, duration)
        .SetDelay(delay)
        .SetUpdate(true)
        .SetTarget(target);
}

// A fixed shot 120 m ahead of the aeroplane, 20 m to its left and 3 m up,
// facing back at it; left in place as the aeroplane flies on past it.
void StageCelebrationShot(GameObject* plane, const Ref<GameObject>& followRig) {
    if (!plane) return;  // no shot to give way to: the follow camera stays
    GameObject* shot = GameObject::Create("CelebrationCamera", plane->transform);
    shot->transform->localPosition({-20, 3, 120});
    shot->transform->localEulerAngles({5, 170, 0});
    shot->AddComponent<Camera>();
    shot->AddComponent<AudioListener>();
    shot->transform->SetParent(nullptr, true);
    // The follow rig's camera and listener give way to the shot's.
    SetActive(followRig, false);
}
}  // namespace

Routine GameHandler::Delay_LevCompHandler() {
    // The routine may belong to another object (a ring): after each wait the
    // controller itself is looked up again before it is touched.
    const Ref<GameHandler> self = this;
    // After the final failure a ring, a gate or a touchdown completes nothing.
    if (failed_) co_return;
    completionStarted_ = true;

    for (const Ref<GameObject>& widget : joystickController) SetActive(widget, false);
    if (auto* fanfare = GetComponent<AudioSource>()) fanfare->Play();

    if (LevelHandler* level = CurrentLevel(); level && level->isLandingLevel) {
        co_await WaitForSecondsRealtime(5);
        if (!self) co_return;
    } else {
        StageCelebrationShot(CurrentPlane(), CameratargetScript);
    }

    // A second start in the same attempt (a final ring before the last one,
    // or two detectors at once) shows the dialog again but pays nothing more.
    const bool firstRun = !rewardPaid_;
    rewardPaid_ = true;
    LevelHandler* level = CurrentLevel();
    // The reward and the unlock it earns are saved in one commit, so a game
    // killed between them cannot keep the coins of a level it still shows locked.
    PlayerPrefs::Transaction([&] {
        // Balloon levels have paid their coins balloon by balloon; the Coins text keeps their total.
        if (firstRun && level && !level->isTimerBaloonLevel) {
            CoinsCounter = RewardWithBonus(level->LevelReward);
            SavedCounter::Add(MyGameConstants::Coins, CoinsCounter);
            StartCoroutine(CoinsAnimator(CoinsCounter));
        }
        if (firstRun) {
            UnlockNextLevel(LevelNo);
            KeepBestStars(LevelNo, starsCollectedCount);
        }
    });
    CountUp(Stars, starsCollectedCount, 0.5f, 2.0f);

    SetActive(CounterBG, false);
    if (GameObject* timer = TimerBG.get(); timer && timer->activeSelf()) timer->SetActive(false);
    SetActive(DoubleXBg, false);
    SetActive(MobileControls, false);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
    SoundManager::PlayFX(FX::LevelComplete);
    if (GameObject* plane = CurrentPlane())
        if (auto* engine = plane->GetComponent<AudioSource>()) engine->enabled(false);
    SetActive(FireWorks, true);
    SetActive(FireEmbers, true);
    co_await WaitForSecondsRealtime(1);
    if (!self) co_return;

    Time::timeScale(0.5f);
    co_await WaitForSecondsRealtime(1);
    if (!self) co_return;

    Time::timeScale(kDialogTimeScale);
    SetActive(FireWorks, false);
    SetActive(FireEmbers, false);
    SetActive(LevelCompbg, true);
    SoundManager::PlayFX(FX::DialogBox);
    PlayerPrefs::SetFloat(PrefKeys::WinRewardMultiplier, 0.0f);
    if (PlaneNo == 0 && NextPlaneAffordable(PlaneNo, Planes.size())) PlayerPrefs::SetInt(PrefKeys::PlaneBuyTutorial, 1);
}

void GameHandler::LevelCompleteHandler() { StartCoroutine(Delay_LevCompHandler()); }

bool GameHandler::PayDoubleReward() {
    // A timed-balloon level paid its balloons on the way and no reward here:
    // there is nothing to double, and the dialog keeps the balloon money it shows.
    if (!rewardPaid_ || doubleRewardPaid_ || CoinsCounter <= 0) return false;
    doubleRewardPaid_ = true;
    SavedCounter::Add(MyGameConstants::Coins, CoinsCounter);
    const int64_t doubled = std::clamp<int64_t>(int64_t{2} * CoinsCounter, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max());
    CountUp(Coins, static_cast<int32_t>(doubled), kDoubleRewardCountSeconds, 0, CoinsCounter);
    return true;
}

void GameHandler::AddCoinsAnimation(int32_t coinsAmount) { StartCoroutine(CoinsAnimator(coinsAmount)); }

Routine GameHandler::CoinsAnimator(int32_t coinsAmount) {
    co_await NextFrame();
    StartCoroutine(DelayedSoundFX(FX::CoinAdd, 2.1f));
    CountUp(Coins, coinsAmount, 2.0f, 2.1f);
}

Routine GameHandler::DelayedSoundFX(FX fX, float delay) {
    co_await WaitForSecondsRealtime(delay);
    // Stepped in 32-bit floats, this plays 17 times.
    for (float t = 0; t < 2.0f;) {
        t += 0.12f;
        SoundManager::PlayFX(fX);
        co_await WaitForSecondsRealtime(0.12f);
    }
}

void GameHandler::Next() {
    SoundManager::PlayFX(FX::ButtonClick);
    Time::timeScale(1.0f);

    if (PlayerPrefs::GetInt(PrefKeys::ChapterUnlockEffect, 0) == 1) {
        PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 1);
        SceneManager::LoadScene(SceneIndex::MainMenu);
        return;
    }

    const bool hasNextLevel = LevelNo + 1 < static_cast<int32_t>(Levels.size());
    const int activeScene = SceneManager::GetActiveScene().buildIndex;
    if (!NextPlaneAffordable(PlaneNo, Planes.size())) {
        PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 0);
        if (hasNextLevel) {
            PlayerPrefs::SetInt(MyGameConstants::CurrentLevel, LevelNo + 1);
            SceneManager::LoadScene(activeScene);
        } else {
            // After the last level the scene below the gameplay scene: the main menu.
            SceneManager::LoadScene(activeScene - 1);
        }
        return;
    }

    if (PlaneNo == 0) PlayerPrefs::SetInt(PrefKeys::PlaneBuyTutorial, 1);
    if (hasNextLevel) PlayerPrefs::SetInt(MyGameConstants::CurrentLevel, LevelNo + 1);
    PlayerPrefs::SetInt(PrefKeys::ComingFromGameplay, 2);
    SceneManager::LoadScene(SceneIndex::MainMenu);
}
