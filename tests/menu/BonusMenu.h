#pragma once
// The smallest main menu the consent dialog, the top banner and the daily
// bonus meet in, built afresh for each launch of the app: a timekeeper, the
// menu controller (not started: only its isInitialized is used), the coin
// counter, the ad simulator's overlay, the consent dialog with its buttons, the top-banner hook and the
// daily-bonus panel with a cycle of seven coin cards. The wall clock is fixed
// and the ad simulator installed; a launch is a new run, so the services
// start from scratch while the store carries over.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/menu/AdsCaller.h"
#include "game/menu/ConsentScript.h"
#include "game/menu/DailyBonus.h"
#include "game/menu/MMScript.h"
#include "game/presentation/CoinsManager.h"
#include "game/progress/Constants.h"
#include "game/progress/DateTimeText.h"
#include "game/progress/TimeManagement.h"
#include "game/progress/WallClock.h"
#include "game/services/AdSimulator.h"
#include "game/services/AdSimulatorOverlay.h"
#include "game/services/AdsUtility.h"
#include "tests/support/RecordingAnalytics.h"

class BonusMenu : public ::testing::Test {
protected:
    static constexpr int kCards = 7;
    static constexpr int32_t Reward(int day) { return 100 * (day + 1); }  // coins of card `day`

    void SetUp() override {
        PlayerPrefs::DeleteAll();
        WallClock::Fix(*WallClock::ParseIso8601("2024-05-02T10:00:00"));
    }
    void TearDown() override {
        runtime.reset();
        AdsUtility::Reset();
        WallClock::Release();
        PlayerPrefs::DeleteAll();
    }

    // A new run of the app on the menu scene.
    void Launch() {
        runtime.reset();
        runtime = std::make_unique<Runtime>();
        runtime->GetOrAddSystem<InputSystem>();
        runtime->GetOrAddSystem<EventSystem>();
        runtime->GetOrAddSystem<TweenEngine>();
        ads = std::make_shared<AdSimulator>(AdFill::Fill);
        AdsUtility::Reset();
        AdsUtility::Install(ads, ads, ads);
        AdSimulatorOverlay::Create(ads);  // what advances the simulator in a run
        runtime->SetSceneLoader([this](int, Scene&) { BuildMenu(); return true; }, 2);
        runtime->LoadSceneNow(0);
    }
    // Another load of the menu in the same run (back from a level).
    void ReloadMenu() {
        runtime->LoadSceneNow(1);
        runtime->LoadSceneNow(0);
    }

    void Run(double seconds) { runtime->RunSeconds(seconds); }

    void BuildMenu() {
        GameObject::Create("TimeManagement")->AddComponent<Velkor::TimeManagement>();
        GameObject* menu = GameObject::Create("MMScript");
        menu->SetActive(false);
        mm = menu->AddComponent<MMScript>();
        MMScript::mm = mm;

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        GameObject* coinsText = Rect("Coins", canvas);
        coinsText->AddComponent<Text>()->text = "0";
        coins = canvas->AddComponent<CoinsManager>();
        coins->coinsText = {coinsText->GetComponent<Text>()};

        GameObject* banner = Rect("TopBanner", canvas);
        banner->AddComponent<AdsCaller>();

        GameObject* consentHolder = Rect("Consent", canvas);
        consent = consentHolder->AddComponent<ConsentScript>();
        GameObject* dialog = Rect("ConsentDialog", consentHolder);
        for (const char* name : {"ConsentYes", "ConsentNo", "PrivacyPolicy", "Terms"}) {
            GameObject* b = Rect(name, dialog);
            b->AddComponent<Image>();
            b->AddComponent<Button>();
        }

        GameObject* panel = Rect("dailyBonusUIObject", canvas);
        panel->SetActive(false);
        GameObject* holder = Rect("DailyBonus", canvas);
        bonus = holder->AddComponent<Velkor::DailyBonus>();
        bonus->dailyBonusUIObject = panel;
        cards.clear();
        for (int i = 0; i < kCards; ++i) {
            GameObject* card = Rect(("BonusCard" + std::to_string(i)).c_str(), panel);
            card->GetComponent<RectTransform>()->anchoredPosition = {-600.0f + 200.0f * i, 0};
            card->AddComponent<Image>();
            Button* button = card->AddComponent<Button>();
            button->listeners.push_back([this, i] { bonus->GiveBonus(i); });  // the scene binds it so
            Rect("Coin", card)->AddComponent<Image>();
            Rect("Amount", card)->AddComponent<Text>();
            bonus->dailyBonuses.push_back({Velkor::BonusType::Coins, Reward(i), button});
            cards.push_back(button);
        }
    }

    static GameObject* Rect(const char* name, GameObject* parent) {
        GameObject* go = GameObject::Create(name, parent->transform);
        go->AddComponent<RectTransform>();
        return go;
    }
    bool PanelShown() const { return bonus->dailyBonusUIObject->activeInHierarchy(); }
    // The card's image and the one below it share a tint.
    float CardAlpha(int i) const {
        const auto images = cards[static_cast<std::size_t>(i)]->gameObject->GetComponentsInChildren<Image>(true);
        EXPECT_EQ(images.size(), 2u);
        EXPECT_EQ(images[0]->color, images[1]->color);
        return images[0]->color.a;
    }
    // The last collection was `hours` before now, with reward `next` due next.
    static void CollectedHoursAgo(double hours, int32_t next) {
        WallClock::AdvanceHours(-hours);
        Velkor::Constants::SetDailyBonusLastTime(Velkor::DateTimeText::Now());
        WallClock::AdvanceHours(hours);
        Velkor::Constants::SetDailyBonusDontShowAgain(0);
        Velkor::Constants::SetDailyBonusNumber(next);
        PlayerPrefs::SetInt("ConsentAccepted", 1);
    }

    std::unique_ptr<Runtime> runtime;
    std::shared_ptr<AdSimulator> ads;
    RecordingAnalytics analytics;
    MMScript* mm = nullptr;
    CoinsManager* coins = nullptr;
    ConsentScript* consent = nullptr;
    Velkor::DailyBonus* bonus = nullptr;
    std::vector<Button*> cards;
};
