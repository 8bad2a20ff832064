// The main-menu scene as MMScript and the plane-buy tutorial expect it:
// every object a field names carries the field's name, the buttons are
// named for scripted checks and call the operations they show, the lists
// have an entry per aeroplane and per level of the gameplay scene, and the
// panels carry their motion presets.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MMScript.h"
#include "game/menu/OwnedPlaneGate.h"
#include "game/menu/PlaneBuyTutorial.h"
#include "game/play/GameHandler.h"
#include "game/presentation/TweenManager.h"
#include "game/presentation/btnShine.h"
#include "tests/content/ContentFixture.h"

namespace {

// Loads the menu scene for each test and checks its objects through mm, the pointer SetUp takes
// from the MMScript singleton. Object fields and button bindings are turned into strings by Name
// and Ops, so a mismatch prints readable names. Two tests go on to load the gameplay scene; what
// they need from mm is read before that load, and from then on they use GameHandler::gh or look
// objects up by path.
class MenuScene : public ContentFixture {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use mm without
    // checking it for null.
    void SetUp() override {
        ASSERT_TRUE(installed) << Logged();
        ASSERT_TRUE(Load(kMenuScene)) << Logged();
        mm = MMScript::mm.get();
        ASSERT_NE(mm, nullptr);
    }
    // Takes a component or a game object: a component answers with the name of the object it sits
    // on, and whatever is not a component is cast to GameObject unchecked, so pass nothing else.
    // Null gives "(none)", which turns an unset field into a failed comparison instead of a crash.
    static std::string Name(const Object* o) {
        if (!o) return "(none)";
        if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject->name;
        return static_cast<const GameObject*>(o)->name;
    }
    // Keeps the bindings in their stored order, which the check of a level button's last operation
    // relies on. The object must have a Button.
    static std::vector<std::string> Ops(GameObject* button) {
        std::vector<std::string> out;
        for (const ButtonBinding& b : button->GetComponent<Button>()->onClick) out.push_back(b.op);
        return out;
    }
    MMScript* mm = nullptr;
};

TEST_F(MenuScene, ObjectsNamedByAFieldCarryTheFieldsName) {
    EXPECT_EQ(mm->gameObject->name, "MMScript");
    const std::vector<std::pair<const Object*, const char*>> named{
        {mm->planeBuyTutorial, "planeBuyTutorial"}, {mm->coinsAnimationObject, "coinsAnimationObject"},
        {mm->PlaneSelectorBg, "PlaneSelectorBg"}, {mm->LevelSelectorBg, "LevelSelectorBg"},
        {mm->MainMenuBg, "MainMenuBg"}, {mm->Mode1, "Mode1"}, {mm->Mode2, "Mode2"},
        {mm->ParentLevelBarMode1, "ParentLevelBarMode1"}, {mm->ParentLevelBarMode2, "ParentLevelBarMode2"},
        {mm->LoadingScreen, "LoadingScreen"}, {mm->chapterUnlockEffect, "chapterUnlockEffect"},
        {mm->CoinsCollected, "CoinsCollected"}, {mm->StarsCollected, "StarsCollected"},
        {mm->LevelNoText, "LevelNoText"}, {mm->ModeName, "ModeName"},
        {mm->FillerSelectedLevel, "FillerSelectedLevel"}, {mm->bigBannerObject, "bigBannerObject"},
        {mm->NotEnoughCoins, "NotEnoughCoins"}, {mm->Buy, "Buy"}, {mm->MaxSpeed, "MaxSpeed"},
        {mm->Handling, "Handling"}, {mm->Weight, "Weight"}, {mm->SeatingCapacity, "SeatingCapacity"},
        {mm->PlaneDescriptions, "PlaneDescriptions"}, {mm->planeBuyDialog, "planeBuyDialog"},
    };
    // Name returns a std::string, so the comparison is by text although the expected name is a
    // plain character pointer.
    for (const auto& [object, name] : named) EXPECT_EQ(Name(object), name);

    auto* tutorial = mm->planeBuyTutorial->GetComponent<PlaneBuyTutorial>();
    ASSERT_NE(tutorial, nullptr);
    for (const auto& [object, name] : std::vector<std::pair<const Object*, const char*>>{
             {tutorial->handOnPlaneCard, "handOnPlaneCard"},
             {tutorial->tapOnPlaneCardUIObject, "tapOnPlaneCardUIObject"},
             {tutorial->tapOnBuyCardUIObject, "tapOnBuyCardUIObject"},
             {tutorial->tapOnFlyCardUIObject, "tapOnFlyCardUIObject"},
             {tutorial->planeBuyTutorialCanvas, "planeBuyTutorialCanvas"}})
        EXPECT_EQ(Name(object), name);
    EXPECT_NE(tutorial->planeSelectionScrollRect.get(), nullptr);
    // Comparing whole vectors fixes the order and the length: a step added, dropped or swapped
    // fails, and Finished has to come last.
    EXPECT_EQ(tutorial->tutorialSequence,
              (std::vector<PlaneTutorialEnum>{PlaneTutorialEnum::TapOnPlaneCard, PlaneTutorialEnum::TapOnBuyCard,
                                              PlaneTutorialEnum::TapOnFlyCard, PlaneTutorialEnum::Finished}));
}

TEST_F(MenuScene, ListsHaveAnEntryPerAeroplaneAndLevelOfTheGameplayScene) {
    ASSERT_EQ(mm->Planes.size(), 5u);
    for (auto* list : {&mm->MaxSpeedValue, &mm->HandlingValue, &mm->WeightValue}) {
        ASSERT_EQ(list->size(), 5u);
        // Zero is refused and one is allowed, so 0.01 and 1 pass while 0 or 85 fails.
        for (float v : *list) EXPECT_TRUE(v > 0 && v <= 1) << v;
    }
    EXPECT_EQ(mm->SeatingCapacityValue.size(), 5u);
    EXPECT_EQ(mm->PlaneDesTexts.size(), 5u);
    // Prices go by aeroplane index: number 0 costs nothing, number 4 costs 12000.
    EXPECT_EQ(mm->PlanesCost, (std::vector<int32_t>{0, 1000, 3000, 6000, 12000}));
    for (int i = 0; i < 5; ++i) {
        const auto k = static_cast<std::size_t>(i);
        EXPECT_EQ(Name(mm->Planes[k]), "Plane" + std::to_string(i));
        EXPECT_EQ(Name(mm->planesInteractable[k]), "PlaneCard" + std::to_string(i));
        // The highlighters share one name, so the name cannot tell whose it is; the parent check
        // below ties entry 3, say, to PlaneCard3.
        EXPECT_EQ(Name(mm->PlaneHighLighter[k]), "PlaneHighLighter");
        EXPECT_EQ(mm->PlaneHighLighter[k]->transform->parent()->gameObject, mm->planesInteractable[k]->gameObject);
    }
    // The gameplay scene's aeroplanes in the same order.
    const std::size_t levels = mm->LevelsInteractable.size();
    // Fatal because the loop indexes both lists with the same i.
    ASSERT_EQ(mm->ParentsLevelBar.size(), levels);
    for (std::size_t i = 0; i < levels; ++i) {
        EXPECT_EQ(Name(mm->LevelsInteractable[i]), "LevelButton" + std::to_string(i));
        EXPECT_EQ(Name(mm->ParentsLevelBar[i]), "LevelBar" + std::to_string(i));
        // Levels 0 to 4 sit under Mode1 and those from 5 up under Mode2, so LevelButton4 and
        // LevelButton5 have different parents.
        GameObject* chapter = (i < 5 ? mm->Mode1 : mm->Mode2).get();
        EXPECT_EQ(mm->LevelsInteractable[i]->transform->parent()->gameObject, chapter);
        // Only the last operation is fixed; others may come before it.
        EXPECT_EQ(Ops(mm->LevelsInteractable[i]->gameObject).back(), "LevelSelector");
    }
    ASSERT_TRUE(Load(kGameplayScene)) << Logged();
    // The count comes from the menu's lists, so a level added to just one of the two scenes fails
    // here.
    EXPECT_EQ(GameHandler::gh->Levels.size(), levels);
    ASSERT_EQ(GameHandler::gh->Planes.size(), 5u);
}

TEST_F(MenuScene, ButtonsAreNamedAndCallWhatTheyShow) {
    struct Case {
        const char* path;
        const char* op;
    };
    for (const Case& c : std::vector<Case>{{"MainMenuBg/Buttons/Garage", "OpenGarage"},
                                           {"MainMenuBg/Buttons/MoreGames", "MoreGames"},
                                           {"LevelSelectorBg/ParentLevelBarMode1/Accept", "AcceptLevel"},
                                           {"LevelSelectorBg/ParentLevelBarMode2/Accept", "AcceptLevel"},
                                           {"PlaneSelectorBg/Fly", "GPSceneLoader"},
                                           {"PlaneSelectorBg/CloseGarage", "CloseGarage"},
                                           {"PlaneSelectorBg/Buy", "BuyPlane"}}) {
        SCOPED_TRACE(c.path);
        GameObject* button = Find("Canvas/" + std::string(c.path));
        ASSERT_NE(button, nullptr);
        const auto ops = Ops(button);
        // Searches the whole list, so a button may call further operations in any position.
        EXPECT_NE(std::find(ops.begin(), ops.end(), c.op), ops.end());
    }
    for (const char* path : {"Canvas/MainMenuBg/Buttons/Play", "Canvas/LevelSelectorBg/Tabs/Chapter1",
                             "Canvas/LevelSelectorBg/Tabs/Chapter2", "Canvas/LevelSelectorBg/Back"})
        EXPECT_NE(Find(path), nullptr) << path;
    // The price is the buy button's first child, where the garage writes it.
    Transform* buy = mm->Buy->transform;
    EXPECT_EQ(buy->GetChild(0)->gameObject->name, "Price");
    EXPECT_NE(buy->GetChild(0)->gameObject->GetComponent<Text>(), nullptr);
    for (int i = 0; i < 5; ++i) {
        GameObject* card = mm->planesInteractable[static_cast<std::size_t>(i)]->gameObject;
        // Unlike the buttons above, a card must have exactly this one operation.
        EXPECT_EQ(Ops(card), std::vector<std::string>{"PlaneSelector"});
        // get_if gives null when the argument holds another type, so a card whose index was stored
        // as text or a float stops here; otherwise card 3 has to pass 3.
        const auto* index = std::get_if<int32_t>(&card->GetComponent<Button>()->onClick[0].arg.value);
        ASSERT_NE(index, nullptr);
        EXPECT_EQ(*index, i);
    }
    EXPECT_NE(Find("Canvas/PlaneSelectorBg/Fly")->GetComponent<OwnedPlaneGate>(), nullptr);
}

TEST_F(MenuScene, PanelsMoveAndTheBuyAndFlyButtonsShine) {
    for (const char* dialog : {"Canvas/NotEnoughCoins/Panel", "Canvas/planeBuyDialog/Panel",
                               "Canvas/LevelSelectorBg/chapterUnlockEffect/Panel"}) {
        auto* pop = Find(dialog)->GetComponent<Velkor::TweenManager>();
        ASSERT_NE(pop, nullptr) << dialog;
        // For the dialogs the scale flag itself is checked; the screens below only need to have a
        // TweenManager.
        EXPECT_TRUE(pop->isScale) << dialog;
    }
    for (const char* screen : {"Canvas/LevelSelectorBg", "Canvas/LevelSelectorBg/ParentLevelBarMode1",
                               "Canvas/PlaneSelectorBg/Statistics", "Canvas/MainMenuBg/Buttons"})
        EXPECT_NE(Find(screen)->GetComponent<Velkor::TweenManager>(), nullptr) << screen;
    // The component is on the Shine object inside the button's ShineMask, so renaming either child
    // breaks this lookup.
    for (const char* button : {"Canvas/PlaneSelectorBg/Buy", "Canvas/PlaneSelectorBg/Fly", "Canvas/MainMenuBg/Buttons/Play"})
        EXPECT_NE(Find(std::string(button) + "/ShineMask/Shine")->GetComponent<Velkor::btnShine>(), nullptr) << button;
    // The last dialogs belong to the gameplay scene, so the menu lookups are finished before this
    // load.
    ASSERT_TRUE(Load(kGameplayScene)) << Logged();
    for (const char* dialog : {"Canvas/ObjDialoguebg/Panel", "Canvas/GamePausedbg/Panel", "Canvas/LevelCompbg/Panel"})
        EXPECT_NE(Find(dialog)->GetComponent<Velkor::TweenManager>(), nullptr) << dialog;
}

}  // namespace
