#pragma once
// The engine's runtime: loaded scenes, the frame loop, lifecycle dispatch,
// routines, deferred destruction and the engine systems. One exists at a time
// (tests make their own); the static APIs (Time, SceneManager, Destroy, ...)
// reach it through Current().

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/routines/RoutineScheduler.h"

class Behaviour;
class Component;
class GameObject;
class AsyncOperation;

class Runtime {
public:
    // Without a clock the runtime owns a manual one.
    explicit Runtime(Clock* clock = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent() { return current_; }

    // --- frames ---
    // Reads the clock and runs one frame with the real time elapsed since the last.
    void Tick();
    void Frame(double realDeltaSeconds);
    // Advances the manual clock by dt and runs a frame, n times (tests, scripts).
    void RunFrames(int n, double dt = 1.0 / 60.0);
    // Runs frames of dt until `seconds` of real time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0);
    ManualClock* manualClock() { return manualClock_; }

    // --- systems ---
    template <class T> T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    template <class T, class... Args> T& GetOrAddSystem(Args&&... args) {
        if (T* t = GetSystem<T>()) return *t;
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        AddSystem(std::move(owned));
        return ref;
    }
    void AddSystem(std::unique_ptr<EngineSystem> system);

    // --- scenes ---
    // Builds the scene list from the loader (scene files) for LoadScene.
    using SceneLoader = std::function<bool(int buildIndex, Scene& into)>;
    void SetSceneLoader(SceneLoader loader, int sceneCount);
    int sceneCountInBuildSettings() const { return sceneCount_; }
    // Replaces the loaded scenes by the one of that build index at the end of
    // this frame.
    void LoadScene(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Unloads the loaded scenes and loads now; false when the loader failed.
    bool LoadSceneNow(int buildIndex);
    // A new empty scene, made active, whose objects are created by `build`
    // and then activated in creation order like a loaded file.
    Scene& BuildScene(const std::string& name, const std::function<void()>& build, int buildIndex = -2);
    Scene& activeScene();
    Scene& persistentScene() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }
    void UnloadAllScenes();

    RoutineScheduler& routines() { return routines_; }

    // --- lifecycle, called by GameObject and Behaviour ---
    bool activationSuspended() const { return suspend_ > 0; }
    void RefreshActivation(GameObject* root);
    void ComponentAdded(Component* c);
    void BehaviourEnabledChanged(Behaviour* b, bool enabled);
    void QueueDestroy(Object* o);
    void MarkPersistent(GameObject* o);
    void FlushStarts();

private:
    void RunFixedSteps(double scaledDelta);
    void UpdatePass(int which);
    void CompactUpdateList();
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void FlushDestroyed();
    void DestroyNow(GameObject* o);
    void DestroyComponentNow(Component* c);
    void UnloadScene(Scene& scene);
    void ProcessSceneChange();
    bool LoadInto(int buildIndex);
    void ActivateLoadedRoots(Scene& s);

    static inline Runtime* current_ = nullptr;

    std::unique_ptr<ManualClock> ownedClock_;
    Clock* clock_ = nullptr;
    ManualClock* manualClock_ = nullptr;
    double lastNow_ = 0;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    SceneLoader loader_;
    int sceneCount_ = 0;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;

    RoutineScheduler routines_;
    std::vector<Behaviour*> updateList_;  // enabled behaviours on active objects; null = removed
    bool updateListDirty_ = false;
    int updatePassDepth_ = 0;
    std::vector<Ref<Behaviour>> pendingStart_;
    std::vector<ObjectHandle> destroyQueue_;
    double fixedAccumulator_ = 0;
    int suspend_ = 0;
};
