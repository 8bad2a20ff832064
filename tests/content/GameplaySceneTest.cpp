// The gameplay scene as the level controller and the mission objects expect
// it: every object a controller field names carries that field's name,
// panels hold their sub-states at the child indices the flows address,
// buttons are named after their labels and call the operations they show,
// every aeroplane and level is complete, and the terrain the aeroplane
// collides with is the terrain that is drawn.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RadialBlur.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/scene_io/ObjectActivator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneControlSurfaceAnimator.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplanePropellerAnimator.h"
#include "game/controls/AeroplaneUserControl2Axis.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/RescuedHandler.h"
#include "game/flight/LandingGear.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/RaceEndHandler.h"
#include "game/missions/StarHandler.h"
#include "game/play/GameHandler.h"
#include "game/presentation/FollowCamera.h"
#include "game/presentation/SoundManager.h"
#include "game/presentation/Timer.h"
#include "tests/content/ContentFixture.h"

namespace {

// Loads the gameplay scene before each test and hands the test the GameHandler, from which it
// follows references, child indices and object paths to the data it checks. The tests themselves
// run no frames and press no buttons, so they see the scene as Load left it. Button wiring is
// compared as data (target, component, operation and argument) rather than by clicking. ASSERT
// guards many of the pointers and sizes that later lines rely on, while EXPECT lets one run report
// several mismatches at once.
class GameplayScene : public ContentFixture {
protected:
    // The order matters: the static GameHandler::gh is read only after the load has succeeded. A
    // fatal failure here makes GoogleTest skip the test body, so the tests use gh without checking
    // it again.
    void SetUp() override {
        ASSERT_TRUE(installed) << Logged();
        ASSERT_TRUE(Load(kGameplayScene)) << Logged();
        gh = GameHandler::gh.get();
        ASSERT_NE(gh, nullptr);
    }

    // Removes only the space character and lowers the rest, so "Double Reward" becomes
    // "doublereward". The cast to unsigned char is needed because std::tolower is undefined for
    // negative char values.
    static std::string Squeezed(const std::string& words) {
        std::string out;
        for (char c : words)
            if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    // Takes a game object or a component and gives a component's owner name, so both kinds of
    // controller field can be compared alike. Null yields "(none)", which turns a missing
    // reference into a readable mismatch instead of a crash. The last cast relies on any Object
    // that is not a Component being a GameObject.
    static std::string Name(const Object* o) {
        if (!o) return "(none)";
        if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject->name;
        return static_cast<const GameObject*>(o)->name;
    }

    // Every object below `root`, active or not, depth first.
    static void Walk(GameObject* root, std::vector<GameObject*>& out) {
        // Appends and never clears, so one vector can gather several roots in turn. A parent comes
        // before its children.
        out.push_back(root);
        for (Transform* child : root->transform->children()) Walk(child->gameObject, out);
    }
    // Walks the roots of the loaded scenes first, then those of the persistent scene. Nothing is
    // filtered by active state, so buttons inside closed panels are found too.
    static std::vector<GameObject*> AllObjects() {
        std::vector<GameObject*> out;
        for (const auto& scene : Runtime::Current().loadedScenes())
            for (GameObject* root : scene->rootObjects()) Walk(root, out);
        for (GameObject* root : Runtime::Current().persistentScene().rootObjects()) Walk(root, out);
        return out;
    }

    // Not owned. GoogleTest builds a new fixture object for each test, so SetUp fills this in
    // again every time.
    GameHandler* gh = nullptr;
};

TEST_F(GameplayScene, EveryObjectTheControllerNamesCarriesTheFieldsName) {
    // Holds pointers to the controller's own Ref fields, paired with the expected name. The
    // references are resolved in the loop below, where a null one shows up as "(none)" beside the
    // field's name.
    const std::vector<std::pair<const char*, const Ref<GameObject>*>> objects = {
        {"RaceObject", &gh->RaceObject},         {"DoubleXBg", &gh->DoubleXBg},
        {"TimerBG", &gh->TimerBG},               {"CounterBG", &gh->CounterBG},
        {"CameratargetScript", &gh->CameratargetScript}, {"MobileControls", &gh->MobileControls},
        {"ObjDialoguebg", &gh->ObjDialoguebg},   {"LevelFailedbg", &gh->LevelFailedbg},
        {"GamePausedbg", &gh->GamePausedbg},     {"LevelCompbg", &gh->LevelCompbg},
        {"Tutorialbg", &gh->Tutorialbg},         {"LoadingScreen", &gh->LoadingScreen},
        {"FireEmbers", &gh->FireEmbers},         {"FireWorks", &gh->FireWorks},
        {"DropButton", &gh->DropButton},         {"controllerWindow", &gh->controllerWindow},
        {"controllerHelpWindow", &gh->controllerHelpWindow},
    };
    for (const auto& [field, ref] : objects) EXPECT_EQ(Name(ref->get()), field) << field;

    // These fields refer to components of different types, so they are reduced to Object pointers.
    // Name then reports the object each component sits on.
    const std::vector<std::pair<const char*, Object*>> widgets = {
        {"RingText", gh->RingText.get()},   {"ObjectiveText", gh->ObjectiveText.get()},
        {"TopBarText", gh->TopBarText.get()}, {"Altitude", gh->Altitude.get()},
        {"AltitudeSlider", gh->AltitudeSlider.get()}, {"Coins", gh->Coins.get()},
        {"Stars", gh->Stars.get()},
    };
    for (const auto& [field, widget] : widgets) EXPECT_EQ(Name(widget), field) << field;
    EXPECT_NE(gh->buzzerObj.get(), nullptr);
    // The check above does not stop the test when it fails, so the null case is handled again here
    // before GetComponent is called.
    EXPECT_NE(gh->buzzerObj ? gh->buzzerObj->GetComponent<AudioSource>() : nullptr, nullptr) << "the reminder's sound";
    EXPECT_NE(gh->GetComponent<AudioSource>(), nullptr) << "the controller's own completion sound";

    ASSERT_GE(gh->Planes.size(), 5u);
    ASSERT_GE(gh->Levels.size(), 6u);
    // The lists run in parallel: index i selects an aeroplane and its wreck, and likewise a level
    // with its start position and its objective text. Adding an entry to one list means adding it
    // to its partners.
    EXPECT_EQ(gh->DestroyedPlanes.size(), gh->Planes.size());
    EXPECT_EQ(gh->SpawnPositions.size(), gh->Levels.size());
    EXPECT_EQ(gh->LevelObjectives.size(), gh->Levels.size());
    for (std::size_t i = 0; i < gh->Planes.size(); ++i) {
        // Numbering starts at zero, so Planes[0] must be the object Plane0. A reordered list fails
        // here even when every object exists.
        EXPECT_EQ(Name(gh->Planes[i].get()), "Plane" + std::to_string(i));
        ASSERT_NE(gh->DestroyedPlanes[i].get(), nullptr);
        EXPECT_FALSE(gh->DestroyedPlanes[i]->activeSelf()) << "wreck " << i << " is a template";
    }
    for (std::size_t i = 0; i < gh->Levels.size(); ++i) {
        EXPECT_EQ(Name(gh->Levels[i].get()), "Level" + std::to_string(i));
        EXPECT_NE(gh->SpawnPositions[i].get(), nullptr);
        EXPECT_FALSE(gh->LevelObjectives[i].empty());
    }
    EXPECT_FALSE(gh->joystickController.empty());
    EXPECT_FALSE(gh->tiltController.empty());
    EXPECT_TRUE(gh->PlaneRotatorZ) << "the propellers spin about their own z";
}

TEST_F(GameplayScene, PanelsHoldTheirPartsWhereTheFlowsLookForThem) {
    GameObject* failed = gh->LevelFailedbg.get();
    ASSERT_NE(failed, nullptr);
    // The count is exact because the two parts are told apart only by index. An extra child placed
    // in front would shift both, and the ASSERT also keeps the GetChild calls below in range.
    ASSERT_EQ(failed->transform->childCount(), 2) << "child 0 the failure dialog, child 1 the revive offer";
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(failed->transform->GetChild(i)->gameObject->activeSelf());

    GameObject* counter = gh->CounterBG.get();
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->transform->childCount(), 3);
    // The text may sit at any depth below child 0. The next line tests that child's own flag,
    // which holds whether or not the counter panel itself is showing.
    EXPECT_TRUE(gh->RingText->transform->IsChildOf(counter->transform->GetChild(0)));
    EXPECT_TRUE(counter->transform->GetChild(0)->gameObject->activeSelf()) << "ring levels show it without being asked";
    EXPECT_FALSE(counter->transform->GetChild(1)->gameObject->activeSelf());
    EXPECT_FALSE(counter->transform->GetChild(2)->gameObject->activeSelf());

    // The timer sits inside the panel the completion hides, and counts down from 1:30.
    auto timers = gh->TimerBG->GetComponentsInChildren<Velkor::Timer>(true);
    // TimerBG must start switched off, as checked further down, so the search has to include
    // inactive objects to find its one timer.
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_TRUE(timers[0]->countdown);
    // Only the total counts: one minute and 30 seconds, or zero minutes and 90 seconds, both give
    // 90.
    EXPECT_EQ(timers[0]->minutes * 60 + timers[0]->seconds, 90);
    EXPECT_NE(timers[0]->GetComponent<Text>(), nullptr);

    // The double-speed label is the Text the button hands to the flight model.
    ASSERT_NE(gh->DoubleXBg.get(), nullptr);
    // Exactly one button is required because the wiring test takes element 0 of this same search
    // as the speed toggle.
    EXPECT_EQ(gh->DoubleXBg->GetComponentsInChildren<Button>(true).size(), 1u);

    // What a player sees on load: the cover on top of the objective dialog, nothing else open.
    GameObject* cover = gh->LoadingScreen.get();
    EXPECT_TRUE(cover->activeInHierarchy());
    Transform* canvas = cover->transform->parent();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), cover->transform) << "drawn last, over everything";
    EXPECT_TRUE(gh->ObjDialoguebg->activeInHierarchy());
    // Closed panels are tested by their own flag, so switching on a parent cannot reveal them. The
    // open ones above are tested through the whole hierarchy, since one inactive ancestor would
    // hide them.
    for (const Ref<GameObject>* closed : {&gh->GamePausedbg, &gh->LevelFailedbg, &gh->LevelCompbg, &gh->Tutorialbg,
                                          &gh->TimerBG, &gh->DropButton, &gh->controllerWindow,
                                          &gh->controllerHelpWindow, &gh->FireWorks, &gh->FireEmbers})
        EXPECT_FALSE((*closed)->activeSelf()) << (*closed)->name;
    for (const Ref<GameObject>& tilt : gh->tiltController) EXPECT_FALSE(tilt->activeSelf());
    for (const Ref<GameObject>& stick : gh->joystickController) EXPECT_TRUE(stick->activeInHierarchy());
    // Every stick control lies under MobileControls, so hiding that one object hides them all.
    for (const Ref<GameObject>& part : gh->joystickController) EXPECT_TRUE(part->transform->IsChildOf(gh->MobileControls->transform));
}

TEST_F(GameplayScene, ButtonsAreNamedAfterTheirLabelsAndCallWhatTheyShow) {
    int buttons = 0;
    for (GameObject* go : AllObjects()) {
        if (!go->GetComponent<Button>()) continue;
        ++buttons;
        Transform* label = go->transform->Find("Label");
        ASSERT_NE(label, nullptr) << go->Path();
        auto* text = label->gameObject->GetComponent<Text>();
        ASSERT_NE(text, nullptr) << go->Path();
        // The skip comes after the Label and Text checks, so the drop button still needs both;
        // only the comparison of name and label is waived.
        if (go == gh->DropButton.get()) continue;  // named for the controller's field
        // "No thanks" is the button NoThanks: spaces and case aside, the same words.
        EXPECT_EQ(Squeezed(go->name), Squeezed(text->text)) << go->Path();
    }
    // Without a lower limit the loop would pass on an empty walk, having checked nothing.
    EXPECT_GE(buttons, 10);

    struct Case {
        const char* path;
        const char* op;  // the GameHandler operation the button calls first
    };
    // One operation can appear under several paths. Restart, for instance, is on the pause,
    // failure and completion panels, and each of those buttons carries its own binding that can go
    // wrong separately.
    const Case cases[] = {
        {"Canvas/ObjDialoguebg/Panel/OK", "Ok_Dialogue_Pressed"},
        {"Canvas/MobileControls/Pause", "GamePaused"},
        {"Canvas/GamePausedbg/Panel/Resume", "Resume"},
        {"Canvas/GamePausedbg/Panel/Restart", "Restart"},
        {"Canvas/GamePausedbg/Panel/Home", "Home"},
        {"Canvas/LevelFailedbg/FailedDialog/Restart", "Restart"},
        {"Canvas/LevelFailedbg/FailedDialog/Home", "Home"},
        {"Canvas/LevelCompbg/Panel/Next", "Next"},
        {"Canvas/LevelCompbg/Panel/Restart", "Restart"},
        {"Canvas/LevelCompbg/Panel/Home", "Home"},
        {"Canvas/controllerWindow/Panel/Joystick", "JoystickController"},
        {"Canvas/controllerWindow/Panel/Tilt", "TiltController"},
        {"Canvas/MobileControls/DropButton", "DropPacket"},
        {"Canvas/GamePausedbg/Panel/Calibrate", "CaliberatedFunc"},
        {"Canvas/GamePausedbg/Panel/Joystick", "JoystickController"},
        {"Canvas/GamePausedbg/Panel/Tilt", "TiltController"},
    };
    for (const Case& c : cases) {
        // Adds the path to any failure in this round, as the assertions below do not say which
        // button they concern.
        SCOPED_TRACE(c.path);
        GameObject* go = Find(c.path);
        ASSERT_NE(go, nullptr);
        auto* button = go->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->onClick.empty());
        // Only the first binding is compared, so a button may go on to do more, as OK does below.
        // Component and operation are stored as text, so renaming either in the code would still
        // compile and show up only here.
        EXPECT_EQ(button->onClick[0].target.get(), gh->gameObject);
        EXPECT_EQ(button->onClick[0].component, "GameHandler");
        EXPECT_EQ(button->onClick[0].op, c.op);
    }

    // The offers' declines call their own offers; until the rewarded videos
    // exist, their main buttons call the controller's operation that does nothing.
    struct OfferCase {
        const char* decline;
        const char* type;
        const char* main;
        const char* video;  // the rewarded-video request of the main button
    };
    const OfferCase offers[] = {
        {"Canvas/LevelFailedbg/ReviveOffer/NoThanks", "ReviveTimer", "Canvas/LevelFailedbg/ReviveOffer/Revive",
         "ShowRewardedVideoForRevive"},
        {"Canvas/LevelCompbg/Panel/DoubleReward/NoThanks", "DoubleRewardTimer",
         "Canvas/LevelCompbg/Panel/DoubleReward/Claim", "ShowRewardedVideoForDoubleReward"},
    };
    for (const OfferCase& c : offers) {
        SCOPED_TRACE(c.decline);
        GameObject* decline = Find(c.decline);
        ASSERT_NE(decline, nullptr);
        auto& noThanks = decline->GetComponent<Button>()->onClick;
        ASSERT_EQ(noThanks.size(), 1u);
        // The handler sits on the offer's root, the parent of the decline button. For
        // Canvas/LevelFailedbg/ReviveOffer/NoThanks the target is therefore ReviveOffer, which
        // must be named together with its ReviveTimer component.
        EXPECT_EQ(noThanks[0].target.get(), decline->transform->parent()->gameObject);
        EXPECT_EQ(noThanks[0].component, c.type);
        EXPECT_EQ(noThanks[0].op, "NoThanks");
        GameObject* main = Find(c.main);
        ASSERT_NE(main, nullptr);
        auto& deed = main->GetComponent<Button>()->onClick;
        ASSERT_EQ(deed.size(), 1u);
        // The main button's single binding goes to the Ads object and its RewardedVideoHelper, not
        // to GameHandler. The two offers differ only in the operation they request.
        EXPECT_EQ(deed[0].target.get(), Find("Ads"));
        EXPECT_EQ(deed[0].component, "RewardedVideoHelper");
        EXPECT_EQ(deed[0].op, c.video);
    }

    // OK starts the flight and then closes its own dialog.
    auto& ok = Find("Canvas/ObjDialoguebg/Panel/OK")->GetComponent<Button>()->onClick;
    // The first binding, Ok_Dialogue_Pressed, is covered by the table above. This part pins the
    // second one, so exactly two are expected, in that order.
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[1].target.get(), gh->ObjDialoguebg.get());
    EXPECT_EQ(ok[1].component, "ObjectActivator");
    EXPECT_EQ(ok[1].op, "SetActive");
    // The argument is a variant, and std::get throws when another type is held, so the type is
    // asserted before the value is read.
    ASSERT_TRUE(std::holds_alternative<bool>(ok[1].arg.value));
    EXPECT_FALSE(std::get<bool>(ok[1].arg.value));
    // The binding names a component on its target, so the dialog itself has to carry an
    // ObjectActivator.
    EXPECT_NE(gh->ObjDialoguebg->GetComponent<ObjectActivator>(), nullptr);

    // The speed toggle reaches whichever aeroplane flies, with its own label.
    auto& speed = gh->DoubleXBg->GetComponentsInChildren<Button>(true)[0]->onClick;
    std::set<GameObject*> planes;
    // Bindings are fixed in the scene while the aeroplane flown is chosen by PlaneNo, so the
    // toggle needs one DoublexPower binding per aeroplane. Bindings with other operations are
    // passed over.
    for (const ButtonBinding& b : speed) {
        if (b.op != "DoublexPower") continue;
        planes.insert(b.target.get());
        ASSERT_TRUE(std::holds_alternative<Ref<GameObject>>(b.arg.value));
        GameObject* label = std::get<Ref<GameObject>>(b.arg.value).get();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->transform->IsChildOf(gh->DoubleXBg->transform));
        EXPECT_NE(label->GetComponent<Text>(), nullptr);
    }
    // Counting in a set gives 0 or 1, so this asks whether each aeroplane is reached at all. A new
    // aeroplane fails here until the toggle has a binding for it.
    for (const Ref<GameObject>& plane : gh->Planes) EXPECT_EQ(planes.count(plane.get()), 1u) << plane->name;
}

TEST_F(GameplayScene, EveryAeroplaneIsAKinematicPlayerWithItsWorkingParts) {
    GameObject* camera = gh->CameratargetScript->transform->Find("MainCamera")->gameObject;
    std::set<float> masses, powers;
    for (std::size_t i = 0; i < gh->Planes.size(); ++i) {
        GameObject* plane = gh->Planes[i].get();
        SCOPED_TRACE(plane->name);
        // Exactly the aeroplane at index PlaneNo starts switched on. The cast avoids comparing a
        // signed number with an unsigned one.
        EXPECT_EQ(plane->activeSelf(), static_cast<int32_t>(i) == gh->PlaneNo);
        // The course test measures "ahead" along +z from the start position, so the aeroplanes'
        // resting rotation has to agree with it.
        EXPECT_LT(Quat::Angle(plane->transform->rotation(), Quat::identity), 0.01f) << "every aeroplane faces +z";

        auto* body = plane->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->isKinematic()) << "held still until OK";
        masses.insert(body->mass);

        auto* engine = plane->GetComponent<AudioSource>();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->clip, "sounds/engine_loop.wav");
        EXPECT_TRUE(engine->loop);
        EXPECT_TRUE(engine->playOnAwake);

        auto* flight = plane->GetComponent<AeroplaneController>();
        ASSERT_NE(flight, nullptr);
        EXPECT_EQ(flight->MainCamera.get(), camera);
        powers.insert(flight->m_MaxEnginePower);
        EXPECT_NE(plane->GetComponent<AeroplaneUserControl2Axis>(), nullptr);
        EXPECT_NE(plane->GetComponent<LandingGear>(), nullptr);

        // Wheels are left out of the count, so a tagged wheel alone does not satisfy the check;
        // some part of the body must carry the tag.
        int players = 0;
        for (Collider* c : plane->GetComponentsInChildren<Collider>(true))
            if (!c->isWheel() && c->CompareTag("Player")) ++players;
        EXPECT_GE(players, 1) << "the rings and balloons react to colliders tagged Player";
        EXPECT_GE(plane->GetComponentsInChildren<WheelCollider>(true).size(), 3u);

        auto* propeller = plane->GetComponent<AeroplanePropellerAnimator>();
        ASSERT_NE(propeller, nullptr);
        EXPECT_NE(propeller->m_PropellorModel.get(), nullptr);
        EXPECT_NE(propeller->m_PropellorBlur.get(), nullptr);
        EXPECT_GE(propeller->m_PropellorBlurTextures.size(), 2u);

        auto* surfaces = plane->GetComponent<AeroplaneControlSurfaceAnimator>();
        ASSERT_NE(surfaces, nullptr);
        std::set<ControlSurface::Type> kinds;
        for (const ControlSurface& s : surfaces->m_ControlSurfaces) {
            ASSERT_NE(s.transform.get(), nullptr);
            // A surface outside this aeroplane's own hierarchy would mean that steering one
            // aeroplane moves parts of something else.
            EXPECT_TRUE(s.transform->IsChildOf(plane->transform));
            kinds.insert(s.type);
        }
        // Ailerons are the only kind demanded by type. The tail is covered by the total of at
        // least four surfaces, which leaves its layout open.
        EXPECT_TRUE(kinds.count(ControlSurface::Type::Aileron));
        EXPECT_GE(surfaces->m_ControlSurfaces.size(), 4u) << "ailerons and a tail that steers";
    }
    // Equal values collapse in a set, so the sizes match only when all values differ. Five
    // aeroplanes with two equal masses would give 4 against 5.
    EXPECT_EQ(masses.size(), gh->Planes.size()) << "each aeroplane weighs its own";
    EXPECT_EQ(powers.size(), gh->Planes.size());

    // Aeroplane 1 lands on water: it floats on solid-collider floats.
    int floats = 0;
    // rfind with position 0 is a prefix test: "FloatLeft" would count and "TailFloat" would not.
    // Only direct children are examined, and the BoxCollider must be on the part itself.
    for (Transform* part : gh->Planes[1]->transform->children())
        if (part->gameObject->name.rfind("Float", 0) == 0 && part->gameObject->GetComponent<BoxCollider>()) ++floats;
    EXPECT_EQ(floats, 2);
}

TEST_F(GameplayScene, EveryLevelHasItsCourseAheadOfItsStartAndClearOfTheGround) {
    enum class Kind { Tutorial, Rings, Race, Balloons, Landing, Drop, Rescue };
    struct Case {
        Kind kind;
        int32_t reward;
        std::size_t targets;  // at least
    };
    // In the order of play: the first chapter's five, then the second's, every kind twice or more.
    const Case cases[] = {
        {Kind::Tutorial, 200, 6}, {Kind::Rings, 300, 6},    {Kind::Rings, 400, 8},     {Kind::Landing, 500, 4},
        {Kind::Race, 700, 8},  {Kind::Rings, 800, 10},   {Kind::Race, 900, 10},     {Kind::Balloons, 0, 8},
        {Kind::Landing, 1000, 10}, {Kind::Rings, 1100, 8},  {Kind::Drop, 1200, 2},     {Kind::Landing, 1300, 4},
        {Kind::Rescue, 1400, 5},  {Kind::Race, 1500, 18},   {Kind::Balloons, 0, 8},    {Kind::Drop, 1700, 3},
        {Kind::Landing, 1800, 10}, {Kind::Rescue, 1900, 7}, {Kind::Landing, 2000, 7},
    };
    // The sizes must match exactly, as the loop uses the level's index to read the table.
    ASSERT_EQ(gh->Levels.size(), std::size(cases));
    auto* terrain = Find("World/Terrain")->GetComponent<TerrainRenderer>();
    ASSERT_NE(terrain, nullptr);
    int levelsWithStars = 0;
    for (std::size_t i = 0; i < gh->Levels.size(); ++i) {
        const Case& c = cases[i];
        GameObject* levelObject = gh->Levels[i].get();
        SCOPED_TRACE(levelObject->name);
        auto* level = levelObject->GetComponent<LevelHandler>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->LevelReward, c.reward);
        // Each flag is compared with the kind, so a wrongly set flag fails just like a missing
        // one. A tutorial is the one kind that sets two flags, its own and the ring collector's.
        EXPECT_EQ(level->isTutorialLevel, c.kind == Kind::Tutorial);
        EXPECT_EQ(level->isRingCollectorLevel, c.kind == Kind::Rings || c.kind == Kind::Tutorial);
        EXPECT_EQ(level->isRaceLevel, c.kind == Kind::Race);
        EXPECT_EQ(level->isTimerBaloonLevel, c.kind == Kind::Balloons);
        EXPECT_EQ(level->isLandingLevel, c.kind == Kind::Landing);
        EXPECT_EQ(level->isDropSupplies, c.kind == Kind::Drop);
        EXPECT_EQ(level->isRescueLevel, c.kind == Kind::Rescue);
        EXPECT_FALSE(level->ObjectiveBarTop.empty());
        ASSERT_NE(level->RingsParent.get(), nullptr);
        EXPECT_TRUE(level->RingsParent->transform->IsChildOf(levelObject->transform));

        const Vector3 spawn = gh->SpawnPositions[i]->position();
        EXPECT_GE(spawn.y, 60.0f);
        EXPECT_LE(spawn.y, 130.0f);
        // RingsParent holds the targets of every kind of level, not only rings. Child order is the
        // order of the course, so moving a child changes the legs measured below.
        const auto& course = level->RingsParent->transform->children();
        ASSERT_GE(course.size(), c.targets);
        Vector3 previous = spawn;
        for (std::size_t k = 0; k < course.size(); ++k) {
            GameObject* target = course[k]->gameObject;
            const Vector3 at = target->transform->position();
            SCOPED_TRACE(target->name);
            if (k == 0) {
                // The forward distance must exceed three times the sideways one, a cone of about
                // 18 degrees to either side. With 300 ahead, 90 sideways passes (300 > 270) and
                // 100 fails (300 > 300). A target behind the start also fails, as the right side
                // is never negative.
                EXPECT_GT(at.z - spawn.z, 3.0f * std::fabs(at.x - spawn.x)) << "straight ahead of the start";
            }
            // The first leg runs from the start position and each later one from the target before
            // it. Height differences are part of the distance.
            const float leg = Vec3::Distance(previous, at);
            EXPECT_GE(leg, 60.0f);
            // The tutorial's lesson takes the first 1.2 km; drop targets lie far apart.
            const bool longLeg = (c.kind == Kind::Tutorial && k == 0) || c.kind == Kind::Drop;
            // The longer limit applies to the tutorial's first leg only, so its second is back to
            // 400. For drop levels it applies to every leg.
            EXPECT_LE(leg, longLeg ? 1800.0f : 400.0f);
            // Ground lower than -3 counts as -3. Over terrain at -20, a target at height 23 has 26
            // of clearance and passes, while one at 21 has 24 and fails.
            EXPECT_GE(at.y - std::max(terrain->SampleHeight(at), -3.0f), 25.0f) << "clear of the ground";
            // The last child of a rescue level is the rescue point and the ones before it are
            // markers. With five children, index 4 is the rescue point.
            const bool rescuePoint = c.kind == Kind::Rescue && k + 1 == course.size();
            if (c.kind == Kind::Balloons) {
                auto* balloon = target->GetComponent<BaloonCollectHandler>();
                ASSERT_NE(balloon, nullptr);
                ASSERT_NE(balloon->CoinModel.get(), nullptr);
                EXPECT_FALSE(balloon->CoinModel->activeSelf());
            } else if (c.kind == Kind::Drop) {
                auto* drop = target->GetComponent<DropSuppliesScript>();
                ASSERT_NE(drop, nullptr);
                EXPECT_EQ(target->name, "Target" + std::to_string(k));
            } else if (rescuePoint) {
                EXPECT_NE(target->GetComponent<RescuedHandler>(), nullptr);
            } else {
                // Reached by tutorial, ring, race and landing targets, and by the rescue markers
                // that come before the rescue point.
                EXPECT_NE(target->GetComponent<DingSoundHandler>(), nullptr);
            }
            // Rescue markers and the rescue point show one a second after OK.
            EXPECT_EQ(target->activeSelf(), c.kind != Kind::Rescue);
            if (!rescuePoint) {
                auto* sound = target->GetComponent<AudioSource>();
                ASSERT_NE(sound, nullptr);
                EXPECT_FALSE(sound->clip.empty());
            }
            previous = at;
        }
        // Counts levels, not stars: a level with ten stars adds one.
        if (!levelObject->GetComponentsInChildren<StarHandler>(true).empty()) ++levelsWithStars;
    }
    EXPECT_GE(levelsWithStars, 3);

    // The harder ring level ends on its last ring, whatever was missed.
    const auto& rings2 = gh->Levels[5]->GetComponent<LevelHandler>()->RingsParent->transform->children();
    // Calling back() needs a non-empty list, which the loop above has already secured by asserting
    // at least ten targets for this level.
    EXPECT_TRUE(rings2.back()->gameObject->GetComponent<DingSoundHandler>()->isFinal);
    // Each race shows its own course and finish when OK is pressed; the
    // controller's own course is the first race's.
    int races = 0;
    for (const Ref<GameObject>& levelObject : gh->Levels) {
        auto* race = levelObject->GetComponent<LevelHandler>();
        if (!race->isRaceLevel) continue;
        SCOPED_TRACE(levelObject->name);
        ASSERT_NE(race->RaceCourse.get(), nullptr);
        EXPECT_FALSE(race->RaceCourse->activeSelf());
        // With the rings below the course object, switching on that one object brings up the rings
        // and the finish together.
        EXPECT_TRUE(race->RingsParent->transform->IsChildOf(race->RaceCourse->transform));
        EXPECT_EQ(race->RaceCourse->GetComponentsInChildren<RaceEndHandler>(true).size(), 1u);
        // The counter is read before it is raised, so only the first race is compared with the
        // controller's RaceObject, while all of them are counted. The total of three matches the
        // three race rows in the table.
        if (races++ == 0) { EXPECT_EQ(race->RaceCourse.get(), gh->RaceObject.get()); }
    }
    EXPECT_EQ(races, 3);
}

TEST_F(GameplayScene, WaterCameraAndSoundsAreWhereTheGameLooksForThem) {
    GameObject* water = GameObject::FindWithTag("Water");
    ASSERT_NE(water, nullptr);
    auto* surface = water->GetComponent<BoxCollider>();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->isTrigger()) << "only the seaplane's level makes it solid";

    Camera* main = Camera::main();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->transform->IsChildOf(gh->CameratargetScript->transform));
    EXPECT_NE(main->GetComponent<AudioListener>(), nullptr);
    auto* blur = main->GetComponent<RadialBlur>();
    ASSERT_NE(blur, nullptr);
    EXPECT_FALSE(blur->enabled()) << "switched on by the speed toggle only";
    // Exact comparison suits this value: 50 has an exact float representation and no arithmetic is
    // done on it here.
    EXPECT_EQ(main->fieldOfView, 50.0f) << "the speed toggle returns the view to 50";
    EXPECT_NE(gh->CameratargetScript->GetComponent<FollowCamera>(), nullptr);

    SoundManager* sound = SoundManager::Instance.get();
    ASSERT_NE(sound, nullptr);
    // Pairs a pointer to each field with the bare clip name, which the loop expands, so "stamp"
    // must be stored as "sounds/stamp.wav".
    const std::vector<std::pair<Ref<AudioSource>*, const char*>> sources = {
        {&sound->mainMenu, "music_main_menu"},      {&sound->gamePlay, "music_gameplay"},
        {&sound->buttonClick, "button_click"},      {&sound->levelFail, "level_fail"},
        {&sound->levelComplete, "level_complete"},  {&sound->dialogBox, "dialog_box"},
        {&sound->stampSound, "stamp"},              {&sound->whooshSound, "whoosh"},
        {&sound->weaponUnlockSound, "weapon_unlock"}, {&sound->weaponEquipSound, "weapon_equip"},
        {&sound->chapterUnlockSound, "chapter_unlock"}, {&sound->coinAddSound, "coin_add"},
        {&sound->cashAddSound, "cash_add"},         {&sound->welcomeBackSound, "welcome_back"},
    };
    std::set<AudioSource*> distinct;
    for (const auto& [source, clip] : sources) {
        SCOPED_TRACE(clip);
        ASSERT_NE(source->get(), nullptr);
        EXPECT_EQ((*source)->clip, std::string("sounds/") + clip + ".wav");
        EXPECT_FALSE((*source)->playOnAwake);
        // IsChildOf has to accept the object itself here, because the welcome-back source sits on
        // the manager's own object, as the last check requires.
        EXPECT_TRUE((*source)->transform->IsChildOf(sound->transform));
        distinct.insert(source->get());
    }
    // Each field needs a source of its own. Two of the fourteen fields sharing one would leave
    // thirteen in the set.
    EXPECT_EQ(distinct.size(), sources.size());
    EXPECT_TRUE(sound->mainMenu->loop);
    EXPECT_TRUE(sound->gamePlay->loop);
    // The greeting plays from the manager's enable step, before its children wake.
    EXPECT_EQ(sound->welcomeBackSound->gameObject, sound->gameObject);
}

TEST_F(GameplayScene, TheGroundCollidedWithIsTheGroundDrawn) {
    GameObject* ground = Find("World/Terrain");
    ASSERT_NE(ground, nullptr);
    auto* drawn = ground->GetComponent<TerrainRenderer>();
    auto* solid = ground->GetComponent<TerrainCollider>();
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(solid, nullptr);
    const TerrainHeights& grid = drawn->data();
    // The drawn grid is square, so its single resolution must equal both the width and the depth
    // of the collider. These checks come first because the heights are then compared index by
    // index.
    ASSERT_EQ(solid->widthCount(), grid.resolution);
    ASSERT_EQ(solid->depthCount(), grid.resolution);
    EXPECT_NEAR(solid->spacing(), grid.cellSize(), 1e-4f);
    // Equal lengths are asserted so that the loop can read both arrays with one index.
    ASSERT_EQ(solid->heights().size(), grid.heights.size());
    // Keeps only the largest difference, so a shifted terrain gives one failure with its size
    // rather than one for every grid point.
    float worst = 0;
    for (std::size_t i = 0; i < grid.heights.size(); ++i)
        worst = std::max(worst, std::fabs(solid->heights()[i] - grid.heights[i]));
    EXPECT_LT(worst, 0.01f) << "metres between the drawn and the solid surface";
}

}  // namespace
