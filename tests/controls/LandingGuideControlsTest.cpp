// The guided landing's two controls: the throttle lever, which sets the
// flown aeroplane's engine power from the power it had when first shown,
// and the brake button, which holds "Fire1" while a finger is on it.

#include <gtest/gtest.h>

#include "engine/ui/PointerEventData.h"
#include "engine/ui/Scrollbar.h"
#include "game/controls/HoldButton.h"
#include "game/controls/ThrottleLever.h"
#include "game/controls/VirtualInputManager.h"
#include "game/flight/AeroplaneController.h"
#include "tests/support/GameplayFixture.h"

namespace play_test {
namespace {

class LandingGuideControls : public GameplayFixture {
protected:
    ~LandingGuideControls() override { VirtualInputManager::Clear(); }

    void SetUp() override {
        furnish = [this] { flight = plane->AddComponent<AeroplaneController>(); };
        Load();
        flight->m_MaxEnginePower = 10;  // the landing values' power, say
        leverObject = GameObject::Create("ThrottleSlider");
        leverObject->SetActive(false);
        bar = leverObject->AddComponent<Scrollbar>();
        bar->value(1);
        lever = leverObject->AddComponent<ThrottleLever>();
        lever->idleShare = 0.6f;
    }

    AeroplaneController* flight = nullptr;
    GameObject* leverObject = nullptr;
    Scrollbar* bar = nullptr;
    ThrottleLever* lever = nullptr;
};

TEST_F(LandingGuideControls, TheLeverSetsTheShareOfThePowerItFoundAndLeavesItWhenHidden) {
    leverObject->SetActive(true);
    RunReal(0.1);
    EXPECT_FLOAT_EQ(flight->m_MaxEnginePower, 10.0f) << "untouched, the lever changes nothing";

    struct Case {
        float value, power;
    };
    for (const Case& c : {Case{0.5f, 8.0f}, Case{0.0f, 6.0f}, Case{1.0f, 10.0f}, Case{0.02f, 6.08f}}) {
        bar->value(c.value);
        RunReal(0.05);
        EXPECT_NEAR(flight->m_MaxEnginePower, c.power, 1e-4f) << "lever at " << c.value;
    }
    leverObject->SetActive(false);
    RunReal(0.1);
    EXPECT_NEAR(flight->m_MaxEnginePower, 6.08f, 1e-4f) << "the power stays where the lever left it";

    // Shown again pulled back, it still measures from the power it first found.
    leverObject->SetActive(true);
    bar->value(1);
    RunReal(0.05);
    EXPECT_FLOAT_EQ(flight->m_MaxEnginePower, 10.0f);
}

TEST_F(LandingGuideControls, TheLeverLeavesOtherWritersAloneUntilItMoves) {
    leverObject->SetActive(true);
    bar->value(0.5f);
    RunReal(0.05);
    flight->m_MaxEnginePower = 12;  // the speed toggle, say
    RunReal(0.5);
    EXPECT_FLOAT_EQ(flight->m_MaxEnginePower, 12.0f);
}

TEST_F(LandingGuideControls, TheBrakeButtonHoldsFire1WhilePressedAndLetsGoWhenHidden) {
    GameObject* button = GameObject::Create("BrakesButton");
    auto* brake = button->AddComponent<HoldButton>();
    PointerEventData finger;
    EXPECT_FALSE(VirtualInputManager::GetButton("Fire1"));
    brake->OnPointerDown(finger);
    EXPECT_TRUE(VirtualInputManager::GetButton("Fire1"));
    brake->OnPointerUp(finger);
    EXPECT_FALSE(VirtualInputManager::GetButton("Fire1"));

    brake->OnPointerDown(finger);
    button->SetActive(false);
    EXPECT_FALSE(VirtualInputManager::GetButton("Fire1")) << "a hidden button is not held";
    // A release that follows the hiding changes nothing more.
    VirtualInputManager::SetButtonDown("Fire1");
    brake->OnPointerUp(finger);
    EXPECT_TRUE(VirtualInputManager::GetButton("Fire1"));
}

}  // namespace
}  // namespace play_test
