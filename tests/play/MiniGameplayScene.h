/*
 * Builds a complete scene in the constructor and keeps raw pointers to its objects, so a test can
 * drive the controller and read the result. The constructor sets the clip root and the scene
 * loader first, then creates the sounds, the panels, the levels and the aeroplanes, and last the
 * controller, whose fields are filled from the pointers gathered on the way. Later scene requests
 * go into requestedScenes and sound starts into the audio backend's event list, which Plays
 * counts.
 */
#pragma once
// The smallest gameplay scene the level controller runs in, built in code:
// two levels, two aeroplanes unless more are asked for (kinematic bodies
// tagged "Player" with an engine sound; index 1 is the seaplane), the water, the panels and texts the controller names, and a sound
// manager with a source per sound. Scene loads are recorded, not performed.

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/missions/LevelHandler.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"

// The object must stay where it was constructed: the scene loader captures this, and a move would
// leave it writing to the old address. The raw pointers own nothing and are good only as long as
// the runtime's scene is.
struct MiniGameplayScene {
    // Made before the constructor body runs, which dereferences AudioSystem::Current() at once.
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    std::vector<int> requestedScenes;  // build indices asked for, in order
    GameHandler* gh = nullptr;
    SoundManager* sound = nullptr;
    GameObject* water = nullptr;
    std::vector<GameObject*> planes, levels, counterChildren;
    GameObject *loading = nullptr, *objective = nullptr, *paused = nullptr, *counter = nullptr, *timer = nullptr,
               *tutorial = nullptr, *race = nullptr;
    Text *objectiveText = nullptr, *topBar = nullptr, *ringText = nullptr;

    // The active flag is set before the caller adds a component, so components of a hidden object
    // are added while it is already inactive. A parent has to be made before its children.
    static GameObject* Make(const char* name, Transform* parent = nullptr, bool active = true) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetActive(active);
        return go;
    }

    // The path is built just as Plays builds it, so a source made with "button_click" is counted
    // by Plays("button_click").
    AudioSource* Source(GameObject* owner, const char* name, bool loop = false) {
        auto* s = owner->AddComponent<AudioSource>();
        s->clip = std::string("sounds/") + name + ".wav";
        s->loop = loop;
        return s;
    }

    // `levelSetup` may change the levels' handlers before the scene starts.
    explicit MiniGameplayScene(const std::function<void(std::vector<LevelHandler*>&)>& levelSetup = {},
                               int planeCount = 2) {
        AudioSystem::Current()->clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        runtime->SetSceneLoader(
            [this](int index, Scene&) {
                // Only the index is noted. The scene in place stays, so the pointers held here can
                // still be read after the controller has asked for another one.
                requestedScenes.push_back(index);
                return true;
            },
            2);
        runtime->BuildScene("gameplay", [&] {
            GameObject* manager = Make("SoundManager");
            sound = manager->AddComponent<SoundManager>();
            sound->mainMenu = Source(manager, "music_main_menu", true);
            sound->gamePlay = Source(manager, "music_gameplay", true);
            sound->buttonClick = Source(manager, "button_click");
            sound->dialogBox = Source(manager, "dialog_box");
            sound->levelComplete = Source(manager, "level_complete");
            sound->welcomeBackSound = Source(manager, "welcome_back");

            GameObject* canvas = Make("Canvas");
            loading = Make("LoadingScreen", canvas->transform);
            objective = Make("ObjDialoguebg", canvas->transform, false);
            objectiveText = Make("ObjectiveText", objective->transform)->AddComponent<Text>();
            paused = Make("GamePausedbg", canvas->transform, false);
            GameObject* hud = Make("MobileControls", canvas->transform);
            topBar = Make("TopBarText", hud->transform)->AddComponent<Text>();
            counter = Make("CounterBG", hud->transform, false);
            // All three start hidden, and the ring text sits under the first, so it is visible
            // only when both the counter and counterChildren[0] are active.
            for (int i = 0; i < 3; ++i) counterChildren.push_back(Make("Counter", counter->transform, false));
            ringText = Make("RingText", counterChildren[0]->transform)->AddComponent<Text>();
            timer = Make("TimerBG", hud->transform, false);
            tutorial = Make("Tutorialbg", canvas->transform, false);

            water = Make("Water");
            water->tag = "Water";
            water->AddComponent<BoxCollider>()->isTrigger(true);

            GameObject* world = Make("World");
            race = Make("RaceObject", world->transform, false);
            std::vector<LevelHandler*> handlers;
            std::vector<Ref<Transform>> spawns;
            for (int i = 0; i < 2; ++i) {
                GameObject* level = Make(("Level" + std::to_string(i)).c_str(), world->transform, false);
                GameObject* rings = Make("Rings", level->transform);
                // Level 0 gets 3 rings and level 1 gets 4. Even ones start active and odd ones
                // inactive, so in both levels rings 0 and 2 are on at first.
                for (int r = 0; r < 3 + i; ++r) Make("Ring", rings->transform, r % 2 == 0);
                auto* handler = level->AddComponent<LevelHandler>();
                handler->RingsParent = rings;
                handler->ObjectiveBarTop = "Top line " + std::to_string(i);
                handlers.push_back(handler);
                levels.push_back(level);
                GameObject* spawn = Make("Spawn", world->transform);
                // The spawns differ in x, 100 for level 0 and 200 for level 1, so a position tells
                // which one was used.
                spawn->transform->position({100.0f * (i + 1), 50, 10});
                spawns.push_back(spawn->transform);
            }
            // The default is an empty function, which would throw if called, hence the test. Both
            // handlers have their rings and top line by now, but planes is still empty and gh
            // still null. Changes count only when made to the handlers themselves, as the vector
            // is not read again.
            if (levelSetup) levelSetup(handlers);
            for (int i = 0; i < planeCount; ++i) {
                GameObject* plane = Make(("Plane" + std::to_string(i)).c_str(), world->transform, false);
                // Aeroplane 0 is turned 30 degrees and aeroplane 1 is turned 60, so their headings
                // can be told apart.
                plane->transform->rotation(Quat::Euler(0, 30.0f * (i + 1), 0));
                plane->AddComponent<Rigidbody>()->isKinematic(true);
                GameObject* body = Make("Body", plane->transform);
                // The tag and the collider are on the child, while the rigidbody and the engine
                // sound are on the parent: code that meets the collider has to go up to reach
                // them.
                body->tag = "Player";
                body->AddComponent<BoxCollider>();
                auto* engine = plane->AddComponent<AudioSource>();
                engine->clip = "sounds/engine_loop.wav";
                engine->loop = true;
                planes.push_back(plane);
            }

            GameObject* controller = Make("GameHandler");
            gh = controller->AddComponent<GameHandler>();
            gh->LoadingScreen = loading;
            gh->ObjDialoguebg = objective;
            gh->GamePausedbg = paused;
            gh->MobileControls = hud;
            gh->CounterBG = counter;
            gh->TimerBG = timer;
            gh->Tutorialbg = tutorial;
            gh->RaceObject = race;
            gh->ObjectiveText = objectiveText;
            gh->TopBarText = topBar;
            gh->RingText = ringText;
            // Index order is kept, so Levels[i], SpawnPositions[i] and LevelObjectives[i] describe
            // the same level.
            for (GameObject* p : planes) gh->Planes.push_back(p);
            for (GameObject* l : levels) gh->Levels.push_back(l);
            gh->SpawnPositions = spawns;
            gh->LevelObjectives = {"Fly through the rings", "Race to the gate"};
        });
    }

    // The pointer is not checked: the current audio system has to be running on the null backend.
    NullAudioBackend& audio() { return *AudioSystem::Current()->nullBackend(); }
    // Counts starts since recording began, not sounds playing now. To check one step, compare with
    // the count taken before it.
    int Plays(const std::string& clip) {
        return static_cast<int>(audio().EventsOf(AudioEvent::Kind::Play, "sounds/" + clip + ".wav").size());
    }
};
