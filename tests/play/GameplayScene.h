#pragma once
// The gameplay scene built in code, as small as the completion flow and the
// mission objects need: a sound manager with the sources the flow plays, a
// level controller with its panels and texts, a row of levels (each with a
// rings parent and a spawn point) and a row of aeroplanes, each a tagged box
// with a rigid body that flies through triggers under real physics.
//
// Saved progress lives in memory and is cleared first. Every scene load is
// recorded by build index; loading the gameplay scene (1) builds it again,
// with the same setup, so a restart or a next level can be followed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEvent.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "game/play/ReviveTimer.h"
#include "game/presentation/SoundManager.h"

namespace play_test {

inline constexpr double kStep = 0.02;  // one physics step per frame at time scale 1
inline constexpr const char* kCoinClip = "sounds/coin_add.wav";
inline constexpr const char* kLevelCompleteClip = "sounds/level_complete.wav";
inline constexpr const char* kDialogClip = "sounds/dialog_box.wav";
inline constexpr const char* kClickClip = "sounds/button_click.wav";
inline constexpr const char* kMusicClip = "sounds/music_gameplay.wav";
inline constexpr const char* kFanfareClip = "sounds/fireworks.wav";  // the controller's own source
inline constexpr const char* kEngineClip = "sounds/engine_loop.wav";
inline constexpr const char* kLevelFailClip = "sounds/level_fail.wav";
inline constexpr int kReviveFigures = 5;  // the revive offer's countdown figures

// The record of the level being flown.
struct LevelKind {
    int32_t reward = 1000;
    bool collector = false;
    bool timerBalloons = false;
    bool landing = false;
    bool drop = false;
};

class GameplayScene : public ::testing::Test {
protected:
    GameplayScene() {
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
        Debug::SetSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info) logged.emplace_back(message);
        });
    }
    ~GameplayScene() override {
        Debug::SetSink({});
        Time::timeScale(1);
        PlayerPrefs::DeleteAll();
    }

    // Saves the choice of level and aeroplane and builds the gameplay scene.
    void Load(int32_t levelNo = 0, int32_t planeNo = 0) {
        PlayerPrefs::SetInt("CurrentLevel", levelNo);
        PlayerPrefs::SetInt("CurrentPlane", planeNo);
        runtime.BuildScene("gameplay", [this] { BuildObjects(); }, 1);
    }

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

    // --- setup, read by every build ---
    int planeCount = 3;
    int levelCount = 6;
    LevelKind kind;
    std::function<void()> furnish;  // adds the mission objects of the flown level

    // --- the objects of the current build ---
    GameHandler* gh = nullptr;
    GameObject* plane = nullptr;  // the flown aeroplane
    Rigidbody* body = nullptr;
    GameObject* levelObject = nullptr;  // the flown level
    LevelHandler* level = nullptr;
    GameObject* rings = nullptr;  // its RingsParent
    Text* ringText = nullptr;
    Text* coinsText = nullptr;
    Text* starsText = nullptr;
    GameObject* levelComplete = nullptr;
    GameObject* counter = nullptr;
    GameObject* timerPanel = nullptr;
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

    Runtime runtime;
    NullAudioBackend* heard = nullptr;
    std::vector<int> loadedScenes;
    std::vector<std::string> logged;

private:
    static AudioSource* Speaker(const char* name, const char* clip, Transform* parent) {
        auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
        source->clip = clip;
        return source;
    }
    static GameObject* Panel(const char* name, bool active = true) {
        GameObject* go = GameObject::Create(name);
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
        GameObject* sound = GameObject::Create("SoundManager");
        auto* manager = sound->AddComponent<SoundManager>();
        manager->buttonClick = Speaker("Click", kClickClip, sound->transform);
        manager->levelComplete = Speaker("Complete", kLevelCompleteClip, sound->transform);
        manager->dialogBox = Speaker("Dialog", kDialogClip, sound->transform);
        manager->coinAddSound = Speaker("Coin", kCoinClip, sound->transform);
        manager->gamePlay = Speaker("Music", kMusicClip, sound->transform);
        manager->gamePlay->loop = true;
        manager->levelFail = Speaker("Fail", kLevelFailClip, sound->transform);

        ringText = Label("RingText", "");
        coinsText = Label("CoinsText", "-");
        starsText = Label("StarsText", "-");
        levelComplete = Panel("LevelCompbg", false);
        counter = Panel("CounterBG");
        timerPanel = Panel("TimerBG");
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

        wrecks.clear();
        std::vector<Ref<GameObject>> planes, levels;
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
            spawns.push_back(GameObject::Create("Spawn" + std::to_string(i))->transform);
            objectives.push_back("Objective " + std::to_string(i));
            levels.push_back(l);
            if (i == levelNo) {
                levelObject = l;
                level = record;
                rings = record->RingsParent.get();
                record->LevelReward = kind.reward;
                record->isRingCollectorLevel = kind.collector;
                record->isTimerBaloonLevel = kind.timerBalloons;
                record->isLandingLevel = kind.landing;
                record->isDropSupplies = kind.drop;
                if (furnish) furnish();
            }
        }

        GameObject* controller = GameObject::Create("GameHandler");
        controller->AddComponent<AudioSource>()->clip = kFanfareClip;
        gh = controller->AddComponent<GameHandler>();
        gh->Planes = planes;
        gh->Levels = levels;
        gh->SpawnPositions = spawns;
        gh->LevelObjectives = objectives;
        gh->RingText = ringText;
        gh->Coins = coinsText;
        gh->Stars = starsText;
        gh->LevelCompbg = levelComplete;
        gh->CounterBG = counter;
        gh->TimerBG = timerPanel;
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
