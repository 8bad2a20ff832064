#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {
enum Pass { kFixed, kUpdate, kLate };

// Pre-order handles of a subtree, so a walk survives callbacks that reshape it.
void Snapshot(GameObject* root, std::vector<ObjectHandle>& out) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        out.push_back(g->handle());
        const auto& ch = g->transform->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject);
    }
}
}  // namespace

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = unscaledTime_ = realtime_ = fixedTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    fixedDeltaTime_ = 0.02f;
    maximumDeltaTime_ = 0.3333333f;
    inFixed_ = false;
}

Runtime::Runtime(Clock* clock) {
    assert(current_ == nullptr && "one runtime at a time");
    current_ = this;
    if (!clock) {
        ownedClock_ = std::make_unique<ManualClock>();
        clock = ownedClock_.get();
    }
    clock_ = clock;
    manualClock_ = dynamic_cast<ManualClock*>(clock);
    lastNow_ = clock_->Now();
    Time::Reset();
    persistent_ = std::make_unique<Scene>();
    persistent_->name = "DontDestroyOnLoad";
    auto first = std::make_unique<Scene>();
    first->name = "Untitled";
    active_ = first.get();
    scenes_.push_back(std::move(first));
    updateList_.reserve(1024);
}

Runtime::~Runtime() {
    UnloadAllScenes();
    UnloadScene(*persistent_);
    routines_.StopEverything();
    systems_.clear();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    assert(current_ && "no runtime");
    return *current_;
}

void Runtime::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems_.push_back(std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// ---------------------------------------------------------------- frames

void Runtime::Tick() {
    double now = clock_->Now();
    double dt = std::max(0.0, now - lastNow_);
    lastNow_ = now;
    Frame(dt);
}

void Runtime::RunFrames(int n, double dt) {
    for (int i = 0; i < n; ++i) {
        if (manualClock_) {
            manualClock_->Advance(dt);
            Tick();
        } else {
            Frame(dt);
        }
    }
}

void Runtime::RunSeconds(double seconds, double dt) {
    int n = static_cast<int>(seconds / dt + 0.5);
    RunFrames(n, dt);
}

void Runtime::Frame(double realDelta) {
    ++Time::frameCount_;
    Time::unscaledDeltaTime_ = static_cast<float>(realDelta);
    Time::unscaledTime_ += realDelta;
    Time::realtime_ += realDelta;
    double scaled = std::min(realDelta * Time::timeScale_, static_cast<double>(Time::maximumDeltaTime_));
    Time::time_ += scaled;

    for (auto& s : systems_) s->BeginFrame();
    FlushStarts();
    RunFixedSteps(scaled);
    Time::deltaTime_ = static_cast<float>(scaled);

    FlushStarts();
    UpdatePass(kUpdate);
    routines_.ResumeFramePass();
    for (auto& s : systems_) s->Animate(Time::deltaTime_, Time::unscaledDeltaTime_);
    UpdatePass(kLate);
    for (auto& s : systems_) s->Render();

    FlushDestroyed();
    ProcessSceneChange();
}

void Runtime::RunFixedSteps(double scaled) {
    const double step = Time::fixedDeltaTime_;
    fixedAccumulator_ += scaled;
    // The tolerance absorbs the rounding of sums of frame times.
    while (fixedAccumulator_ >= step - 1e-9) {
        fixedAccumulator_ -= step;
        Time::inFixed_ = true;
        Time::deltaTime_ = Time::fixedDeltaTime_;
        Time::fixedTime_ += step;
        FlushStarts();
        UpdatePass(kFixed);
        for (auto& s : systems_) s->FixedStep(Time::fixedDeltaTime_);
        routines_.ResumeFixedPass();
        Time::inFixed_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Runtime::UpdatePass(int which) {
    ++updatePassDepth_;
    const std::size_t n = updateList_.size();  // behaviours enabled during the pass start next time
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = updateList_[i];
        if (!b) continue;
        switch (which) {
            case kFixed: b->FixedUpdate(); break;
            case kUpdate: b->Update(); break;
            default: b->LateUpdate(); break;
        }
    }
    --updatePassDepth_;
    if (updatePassDepth_ == 0 && updateListDirty_) CompactUpdateList();
}

void Runtime::CompactUpdateList() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        if (Behaviour* b = updateList_[i]) {
            b->updateIndex_ = static_cast<int>(kept);
            updateList_[kept++] = b;
        }
    }
    updateList_.resize(kept);
    updateListDirty_ = false;
}

void Runtime::FlushStarts() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b || b->started_ || !b->live_) continue;
            b->started_ = true;
            b->Start();
        }
    }
}

// ---------------------------------------------------------------- lifecycle

void Runtime::RefreshActivation(GameObject* root) {
    if (suspend_ > 0 || !root) return;
    std::vector<ObjectHandle> nodes;
    Snapshot(root, nodes);
    for (ObjectHandle h : nodes) {
        auto* go = static_cast<GameObject*>(Object::Lookup(h));
        if (!go || go->destroyed_) continue;
        Transform* p = go->transform->parent();
        bool should = go->activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
        if (should == go->activeInHierarchy_) continue;
        go->activeInHierarchy_ = should;
        const std::size_t n = go->components_.size();
        if (should) {
            for (std::size_t i = 0; i < n && i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (!c->awoken_ && !c->destroyed_) {
                    c->awoken_ = true;
                    c->Awake();
                }
            }
            for (std::size_t i = 0; i < n && i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (!go->activeInHierarchy_) break;  // deactivated by one of the hooks
                if (c->awoken_ && !c->live_ && !c->destroyed_ && c->isEnabled()) EnableComponent(c);
            }
        } else {
            for (std::size_t i = 0; i < n && i < go->components_.size(); ++i) {
                Component* c = go->components_[i].get();
                if (c->live_) DisableComponent(c);
                if (auto* b = dynamic_cast<Behaviour*>(c); b && b->routineCount_ > 0) routines_.StopAll(b);
            }
        }
    }
}

void Runtime::ComponentAdded(Component* c) {
    GameObject* go = c->gameObject;
    if (suspend_ > 0 || !go->activeInHierarchy_) return;
    c->awoken_ = true;
    c->Awake();
    if (go->activeInHierarchy_ && !c->live_ && !c->destroyed_ && c->isEnabled()) EnableComponent(c);
}

void Runtime::BehaviourEnabledChanged(Behaviour* b, bool enabled) {
    if (suspend_ > 0 || !b->awoken_ || !b->gameObject || !b->gameObject->activeInHierarchy_ || b->destroyed_) return;
    if (enabled && !b->live_) EnableComponent(b);
    if (!enabled && b->live_) DisableComponent(b);
}

void Runtime::EnableComponent(Component* c) {
    c->live_ = true;
    c->OnEnable();
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !b->live_) return;  // OnEnable may have disabled it again
    if (b->updateIndex_ < 0) {
        b->updateIndex_ = static_cast<int>(updateList_.size());
        updateList_.push_back(b);
    }
    if (!b->started_) pendingStart_.push_back(Ref<Behaviour>(b));
}

void Runtime::DisableComponent(Component* c) {
    c->live_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->updateIndex_ >= 0) {
        updateList_[static_cast<std::size_t>(b->updateIndex_)] = nullptr;
        b->updateIndex_ = -1;
        updateListDirty_ = true;
        if (updatePassDepth_ == 0) CompactUpdateList();
    }
    c->OnDisable();
}

void Runtime::QueueDestroy(Object* o) { destroyQueue_.push_back(o->handle()); }

void Runtime::FlushDestroyed() {
    while (!destroyQueue_.empty()) {
        std::vector<ObjectHandle> batch;
        batch.swap(destroyQueue_);
        for (ObjectHandle h : batch) {
            Object* o = Object::Lookup(h);
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

void Runtime::DestroyNow(GameObject* root) {
    std::vector<ObjectHandle> nodes;
    Snapshot(root, nodes);
    // Hooks first, while the whole subtree still exists.
    for (ObjectHandle h : nodes) {
        auto* go = static_cast<GameObject*>(Object::Lookup(h));
        if (!go || go->destroyed_) continue;
        go->destroyed_ = true;
        go->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->live_) DisableComponent(c);
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->routineCount_ > 0) routines_.StopAll(b);
        }
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) c->OnDestroy();
        }
    }
    auto* go = static_cast<GameObject*>(Object::Lookup(root->handle()));
    if (!go) return;
    Scene* scene = go->scene_;
    // Detach the subtree root, then free every node.
    if (Transform* p = go->transform->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform), sib.end());
        go->transform->parent_ = nullptr;
    } else if (scene) {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
    }
    for (ObjectHandle h : nodes) {
        auto* g = static_cast<GameObject*>(Object::Lookup(h));
        if (!g || !g->scene_) continue;
        auto& objs = g->scene_->objects_;
        auto it = std::find_if(objs.begin(), objs.end(), [g](const auto& p) { return p.get() == g; });
        if (it != objs.end()) objs.erase(it);  // frees the object and its components
    }
}

void Runtime::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject;
    if (c == go->transform) {
        Debug::LogError("a Transform cannot be destroyed; destroy its object instead");
        return;
    }
    if (c->live_) DisableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->routineCount_ > 0) routines_.StopAll(b);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    auto& comps = go->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void Runtime::MarkPersistent(GameObject* o) {
    GameObject* root = o->transform->root()->gameObject;
    if (root->scene_ == persistent_.get()) return;
    Scene* from = root->scene_;
    if (from) {
        auto& roots = from->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    persistent_->roots_.push_back(root);
    std::vector<ObjectHandle> nodes;
    Snapshot(root, nodes);
    for (ObjectHandle h : nodes) {
        auto* g = static_cast<GameObject*>(Object::Lookup(h));
        if (!g) continue;
        if (g->scene_) {
            auto& objs = g->scene_->objects_;
            auto it = std::find_if(objs.begin(), objs.end(), [g](const auto& p) { return p.get() == g; });
            if (it != objs.end()) {
                persistent_->objects_.push_back(std::move(*it));
                objs.erase(it);
            }
        }
        g->scene_ = persistent_.get();
    }
}

// ---------------------------------------------------------------- scenes

void Runtime::SetSceneLoader(SceneLoader loader, int sceneCount) {
    loader_ = std::move(loader);
    sceneCount_ = sceneCount;
}

void Runtime::LoadScene(int buildIndex) { pendingScene_ = buildIndex; }

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(int buildIndex) {
    pendingAsync_ = std::make_shared<AsyncOperation>();
    pendingAsync_->buildIndex = buildIndex;
    return pendingAsync_;
}

void Runtime::ProcessSceneChange() {
    if (pendingScene_ >= 0) {
        int index = std::exchange(pendingScene_, -1);
        LoadSceneNow(index);
        return;
    }
    if (pendingAsync_) {
        if (!pendingAsync_->allowSceneActivation) {
            pendingAsync_->progress = 0.9f;
            return;
        }
        auto op = std::move(pendingAsync_);
        pendingAsync_.reset();
        LoadSceneNow(op->buildIndex);
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void Runtime::UnloadScene(Scene& scene) {
    for (auto& s : systems_) s->SceneUnloading(scene);
    std::vector<ObjectHandle> nodes;
    for (GameObject* root : std::vector<GameObject*>(scene.roots_)) Snapshot(root, nodes);
    for (ObjectHandle h : nodes) {
        auto* go = static_cast<GameObject*>(Object::Lookup(h));
        if (!go || go->scene_ != &scene) continue;  // moved to the surviving scene meanwhile
        go->activeInHierarchy_ = false;
        go->destroyed_ = true;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->live_) DisableComponent(c);
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->routineCount_ > 0) routines_.StopAll(b);
        }
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Objects marked to survive during these hooks have left the scene already.
    std::vector<std::unique_ptr<GameObject>> doomed;
    doomed.swap(scene.objects_);
    scene.roots_.clear();
    doomed.clear();
}

Scene& Runtime::activeScene() {
    if (!active_) {
        auto scene = std::make_unique<Scene>();
        scene->name = "Untitled";
        active_ = scene.get();
        scenes_.push_back(std::move(scene));
    }
    return *active_;
}

void Runtime::UnloadAllScenes() {
    while (!scenes_.empty()) {
        UnloadScene(*scenes_.back());
        scenes_.pop_back();
    }
    active_ = nullptr;
}

bool Runtime::LoadSceneNow(int buildIndex) {
    UnloadAllScenes();
    auto scene = std::make_unique<Scene>();
    scene->buildIndex = buildIndex;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    bool ok = false;
    if (!loader_ || buildIndex < 0 || buildIndex >= sceneCount_) {
        Debug::LogError("no scene with build index " + std::to_string(buildIndex));
    } else {
        ++suspend_;
        ok = loader_(buildIndex, *active_);
        --suspend_;
        if (!ok) Debug::LogError("scene " + std::to_string(buildIndex) + " failed to load; it is left empty");
    }
    if (!ok) {
        std::vector<std::unique_ptr<GameObject>> partial;
        partial.swap(active_->objects_);
        active_->roots_.clear();
    }
    ActivateLoadedRoots(*active_);
    return ok;
}

Scene& Runtime::BuildScene(const std::string& name, const std::function<void()>& build, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    scene->buildIndex = buildIndex;
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    ++suspend_;
    build();
    --suspend_;
    ActivateLoadedRoots(*active_);
    return *active_;
}

void Runtime::ActivateLoadedRoots(Scene& s) {
    std::vector<ObjectHandle> roots;
    for (GameObject* r : s.roots_) roots.push_back(r->handle());
    for (ObjectHandle h : roots)
        if (auto* go = static_cast<GameObject*>(Object::Lookup(h))) RefreshActivation(go);
    FlushStarts();
}
