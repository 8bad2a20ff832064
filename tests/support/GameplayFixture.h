#pragma once
// The gameplay scene built in code, as small as the level controller, the
// completion and failure flows and the mission objects need: a sound manager
// with a source per sound, the panels and texts the controller names, a row
// of levels (each with a rings parent and a spawn point) and a row of
// aeroplanes, each a tagged box with a rigid body that flies through
// triggers under real physics.
//
// Set the options, then Load() (or Build() to start from whatever choice is
// saved). Saved progress lives in memory and is cleared first. Every scene
// load is recorded by build index; loading the gameplay scene (1) builds it
// again, with the same options, so a restart or a next level can be followed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEvent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "game/play/ReviveTimer.h"
#include "game/presentation/SoundManager.h"
#include "tests/support/LogCapture.h"

namespace play_test {

inline constexpr double kStep = 0.02;  // one physics step per frame at time scale 1
inline constexpr const char* kCoinClip = "sounds/coin_add.wav";
inline constexpr const char* kLevelCompleteClip = "sounds/level_complete.wav";
inline constexpr const char* kDialogClip = "sounds/dialog_box.wav";
inline constexpr const char* kClickClip = "sounds/button_click.wav";
inline constexpr const char* kMusicClip = "sounds/music_gameplay.wav";
inline constexpr const char* kMenuMusicClip = "sounds/music_main_menu.wav";
inline constexpr const char* kWelcomeBackClip = "sounds/welcome_back.wav";
inline constexpr const char* kFanfareClip = "sounds/fireworks.wav";  // the controller's own source
inline constexpr const char* kEngineClip = "sounds/engine_loop.wav";
inline constexpr const char* kLevelFailClip = "sounds/level_fail.wav";
inline constexpr int kReviveFigures = 5;  // the revive offer's countdown figures
inline constexpr int kSeaplane = 1;       // the aeroplane index the controller lands on water

// The record of the level being flown.
struct LevelKind {
    int32_t reward = 1000;
    bool collector = false;
    bool timerBalloons = false;
    bool landing = false;
    bool drop = false;
    bool tutorial = false;
    bool race = false;
};

class GameplayFixture : public ::testing::Test {
protected:
    GameplayFixture() {
        PlayerPrefs::DeleteAll();
        Time::timeScale(1);
        AudioSystem& audio = runtime.GetOrAddSystem<AudioSystem>();
        audio.clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        heard = audio.nullBackend();
        runtime.SetSceneLoader(
            [this](int buildIndex, Scene&) {
                loadedScenes.push_back(buildIndex);
                if (buildIndex == 1) BuildObjects();
                return true;
            },
            2);
    }
    ~GameplayFixture() override {
        Time::timeScale(1);
        PlayerPrefs::DeleteAll();
    }

    // Saves the choice of level and aeroplane and builds the gameplay scene.
    void Load(int32_t levelNo = 0, int32_t planeNo = 0) {
        PlayerPrefs::SetInt("CurrentLevel", levelNo);
        PlayerPrefs::SetInt("CurrentPlane", planeNo);
        Build();
    }
    // Builds the gameplay scene for whatever choice is saved, if any.
    void Build() { runtime.BuildScene("gameplay", [this] { BuildObjects(); }, 1); }

    // --- builders for `furnish`, which runs while the flown level is built ---

    // A trigger box across the flight line (x = y = 0) at depth z, with a look and a sound.
    GameObject* AddTrigger(const std::string& name, float z, Transform* parent, const char* clip = "sounds/ring_ding.wav") {
        GameObject* go = GameObject::Create(name, parent);
        go->transform->position({0, 0, z});
        auto* box = go->AddComponent<BoxCollider>();
        box->size({10, 10, 2});
        box->isTrigger(true);
        go->AddComponent<MeshRenderer>();
        if (clip) go->AddComponent<AudioSource>()->clip = clip;
        return go;
    }

    // --- flying ---

    // The aeroplane's velocity, then `seconds` of frames of one physics step each.
    void Fly(const Vector3& velocity, double seconds) {
        body->velocity(velocity);
        runtime.RunSeconds(seconds, kStep);
    }
    void RunReal(double seconds, double dt = 0.01) { runtime.RunSeconds(seconds, dt); }

    int Plays(const std::string& clip) const {
        return static_cast<int>(heard->EventsOf(AudioEvent::Kind::Play, clip).size());
    }
    std::vector<double> PlayTimes(const std::string& clip) const {
        std::vector<double> times;
        for (const AudioEvent& e : heard->EventsOf(AudioEvent::Kind::Play, clip)) times.push_back(e.time);
        return times;
    }
    // Cameras on active objects of the loaded scenes.
    int ActiveCameras() const {
        int n = 0;
        for (const auto& scene : runtime.loadedScenes())
            for (GameObject* root : scene->rootObjects())
                for (Camera* camera : root->GetComponentsInChildren<Camera>()) n += camera->enabled() ? 1 : 0;
        return n;
    }

    // --- options, read by every build ---
    int planeCount = 3;
    int levelCount = 6;
    LevelKind kind;
    std::function<void()> furnish;  // adds the mission objects of the flown level
    // The aeroplanes wait kinematic for the objective's OK, as the game's
    // scene holds them; otherwise they fly from the first frame.
    bool planesWaitForOk = false;
    // The counter (three children, one per kind of count), the timer panel,
    // the tutorial panel and the race objects wait hidden for the OK to show
    // them; otherwise the counter and the timer panel show from the start.
    bool hudWaitsForOk = false;
    // A water surface tagged "Water", a trigger until the seaplane is flown.
    bool withWater = false;

    // --- the objects of the current build ---
    GameHandler* gh = nullptr;
    SoundManager* sound = nullptr;
    std::vector<GameObject*> planes;  // every aeroplane, in order
    std::vector<GameObject*> levels;  // every level, in order
    GameObject* plane = nullptr;      // the flown aeroplane
    Rigidbody* body = nullptr;
    GameObject* levelObject = nullptr;  // the flown level
    LevelHandler* level = nullptr;
    Transform* spawn = nullptr;  // its spawn point
    GameObject* rings = nullptr;  // its RingsParent
    GameObject* water = nullptr;  // with `withWater`
    Text* ringText = nullptr;
    Text* coinsText = nullptr;
    Text* starsText = nullptr;
    Text* topBar = nullptr;
    GameObject* loading = nullptr;
    GameObject* objective = nullptr;  // the objective dialog
    Text* objectiveText = nullptr;
    GameObject* paused = nullptr;
    GameObject* levelComplete = nullptr;
    GameObject* counter = nullptr;
    std::vector<GameObject*> counterChildren;
    GameObject* timerPanel = nullptr;
    GameObject* tutorialPanel = nullptr;
    GameObject* race = nullptr;
    GameObject* doubleX = nullptr;
    GameObject* mobileControls = nullptr;
    GameObject* fireWorks = nullptr;
    GameObject* fireEmbers = nullptr;
    GameObject* followRig = nullptr;
    GameObject* joystick = nullptr;
    GameObject* tilt = nullptr;
    GameObject* dropButton = nullptr;
    // The failure panel: child 0 the failure dialog, child 1 the revive offer.
    GameObject* levelFailed = nullptr;
    GameObject* failedDialog = nullptr;
    GameObject* reviveOffer = nullptr;
    ReviveTimer* revive = nullptr;
    GameObject* reviveHint = nullptr;    // the offer's child 0
    Image* reviveFigure = nullptr;       // in the clock
    GameObject* reviveButton = nullptr;  // the main button
    GameObject* reviveDecline = nullptr;
    std::vector<GameObject*> wrecks;     // templates, one per aeroplane

    LogCapture log;  // before the runtime, so what its teardown logs is caught too
    std::vector<std::string>& logged = log.problems;  // warnings and errors
    Runtime runtime;
    NullAudioBackend* heard = nullptr;
    std::vector<int> loadedScenes;

private:
    static AudioSource* Speaker(const char* name, const char* clip, Transform* parent, bool loop = false) {
        auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }
    static GameObject* Panel(const char* name, bool active = true, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(active);
        return go;
    }
    static Text* Label(const char* name, const char* text) {
        auto* label = GameObject::Create(name)->AddComponent<Text>();
        label->text = text;
        return label;
    }

    void BuildObjects() {
        const int32_t levelNo = PlayerPrefs::GetInt("CurrentLevel", 0);
        const int32_t planeNo = PlayerPrefs::GetInt("CurrentPlane", 0);

        // A copy built by a reload gives way to the one that survived.
        GameObject* soundObject = GameObject::Create("SoundManager");
        sound = soundObject->AddComponent<SoundManager>();
        sound->mainMenu = Speaker("MenuMusic", kMenuMusicClip, soundObject->transform, true);
        sound->gamePlay = Speaker("Music", kMusicClip, soundObject->transform, true);
        sound->buttonClick = Speaker("Click", kClickClip, soundObject->transform);
        sound->levelComplete = Speaker("Complete", kLevelCompleteClip, soundObject->transform);
        sound->dialogBox = Speaker("Dialog", kDialogClip, soundObject->transform);
        sound->coinAddSound = Speaker("Coin", kCoinClip, soundObject->transform);
        sound->levelFail = Speaker("Fail", kLevelFailClip, soundObject->transform);
        sound->welcomeBackSound = Speaker("WelcomeBack", kWelcomeBackClip, soundObject->transform);

        ringText = Label("RingText", "");
        coinsText = Label("CoinsText", "-");
        starsText = Label("StarsText", "-");
        topBar = Label("TopBarText", "");
        loading = Panel("LoadingScreen");
        objective = Panel("ObjDialoguebg", false);
        objectiveText = GameObject::Create("ObjectiveText", objective->transform)->AddComponent<Text>();
        paused = Panel("GamePausedbg", false);
        levelComplete = Panel("LevelCompbg", false);
        counter = Panel("CounterBG", !hudWaitsForOk);
        counterChildren.clear();
        for (int i = 0; i < 3; ++i) counterChildren.push_back(Panel("Counter", false, counter->transform));
        timerPanel = Panel("TimerBG", !hudWaitsForOk);
        tutorialPanel = Panel("Tutorialbg", false);
        race = Panel("RaceObject", false);
        doubleX = Panel("DoubleXBg");
        mobileControls = Panel("MobileControls");
        fireWorks = Panel("FireWorks", false);
        fireEmbers = Panel("FireEmbers", false);
        joystick = Panel("Joystick");
        tilt = Panel("Tilt");
        dropButton = Panel("DropButton", false);
        followRig = Panel("CameratargetScript");
        BuildFailurePanel();
        GameObject* followCamera = GameObject::Create("Camera", followRig->transform);
        followCamera->AddComponent<Camera>();
        followCamera->AddComponent<AudioListener>();

        water = nullptr;
        if (withWater) {
            water = GameObject::Create("Water");
            water->tag = "Water";
            water->AddComponent<BoxCollider>()->isTrigger(true);
        }

        wrecks.clear();
        planes.clear();
        levels.clear();
        plane = nullptr;
        body = nullptr;
        std::vector<Ref<Transform>> spawns;
        std::vector<std::string> objectives;
        for (int i = 0; i < planeCount; ++i) {
            GameObject* p = GameObject::Create("Plane" + std::to_string(i));
            p->SetActive(false);
            p->tag = "Player";
            p->AddComponent<BoxCollider>();
            auto* b = p->AddComponent<Rigidbody>();
            b->useGravity = false;
            b->angularDrag = 0;
            if (planesWaitForOk) b->isKinematic(true);
            auto* engine = p->AddComponent<AudioSource>();
            engine->clip = kEngineClip;
            engine->loop = true;
            planes.push_back(p);
            GameObject* wreck = Panel(("Wreck" + std::to_string(i)).c_str(), false);
            GameObject::Create("Smoke", wreck->transform);
            wrecks.push_back(wreck);
            if (i == planeNo) {
                plane = p;
                body = b;
            }
        }
        for (int i = 0; i < levelCount; ++i) {
            GameObject* l = GameObject::Create("Level" + std::to_string(i));
            l->SetActive(false);
            auto* record = l->AddComponent<LevelHandler>();
            record->RingsParent = GameObject::Create("Rings", l->transform);
            record->ObjectiveBarTop = "Top line " + std::to_string(i);
            spawns.push_back(GameObject::Create("Spawn" + std::to_string(i))->transform);
            objectives.push_back("Objective " + std::to_string(i));
            levels.push_back(l);
            if (i == levelNo) {
                levelObject = l;
                level = record;
                spawn = spawns.back().get();
                rings = record->RingsParent.get();
                record->LevelReward = kind.reward;
                record->isRingCollectorLevel = kind.collector;
                record->isTimerBaloonLevel = kind.timerBalloons;
                record->isLandingLevel = kind.landing;
                record->isDropSupplies = kind.drop;
                record->isTutorialLevel = kind.tutorial;
                record->isRaceLevel = kind.race;
                if (furnish) furnish();
            }
        }

        GameObject* controller = GameObject::Create("GameHandler");
        controller->AddComponent<AudioSource>()->clip = kFanfareClip;
        gh = controller->AddComponent<GameHandler>();
        for (GameObject* p : planes) gh->Planes.push_back(p);
        for (GameObject* l : levels) gh->Levels.push_back(l);
        gh->SpawnPositions = spawns;
        gh->LevelObjectives = objectives;
        gh->RingText = ringText;
        gh->Coins = coinsText;
        gh->Stars = starsText;
        gh->TopBarText = topBar;
        gh->LoadingScreen = loading;
        gh->ObjDialoguebg = objective;
        gh->ObjectiveText = objectiveText;
        gh->GamePausedbg = paused;
        gh->LevelCompbg = levelComplete;
        gh->CounterBG = counter;
        gh->TimerBG = timerPanel;
        gh->Tutorialbg = tutorialPanel;
        gh->RaceObject = race;
        gh->DoubleXBg = doubleX;
        gh->MobileControls = mobileControls;
        gh->FireWorks = fireWorks;
        gh->FireEmbers = fireEmbers;
        gh->CameratargetScript = followRig;
        gh->joystickController = {joystick};
        gh->tiltController = {tilt};
        gh->DropButton = dropButton;
        gh->LevelFailedbg = levelFailed;
        for (GameObject* w : wrecks) gh->DestroyedPlanes.push_back(w);
    }

    void BuildFailurePanel() {
        levelFailed = Panel("LevelFailedbg", false);
        failedDialog = GameObject::Create("FailedDialog", levelFailed->transform);
        failedDialog->SetActive(false);
        reviveOffer = GameObject::Create("ReviveOffer", levelFailed->transform);
        reviveOffer->SetActive(false);
        reviveHint = GameObject::Create("Hint", reviveOffer->transform);
        GameObject* clock = GameObject::Create("Clock", reviveOffer->transform);
        GameObject* figure = GameObject::Create("Figure", clock->transform);
        figure->AddComponent<RectTransform>();
        reviveFigure = figure->AddComponent<Image>();
        reviveButton = GameObject::Create("Revive", reviveOffer->transform);
        reviveButton->AddComponent<RectTransform>()->anchoredPosition = {0, -200};
        reviveDecline = GameObject::Create("NoThanks", reviveOffer->transform);
        reviveDecline->SetActive(false);
        revive = reviveOffer->AddComponent<ReviveTimer>();
        revive->clockTimer = reviveFigure;
        revive->deedButton = reviveButton;
        revive->cancelButton = reviveDecline;
        // Built-in sprites of distinct sizes, so each figure's native size tells which one shows.
        revive->timerTextSprite = {"circle", "rounded", "UISprite", "Knob", "white"};
    }
};

}  // namespace play_test
