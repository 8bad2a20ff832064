/*
 * Owns the loaded scenes and the persistent one, tracks the active scene and holds the waiting
 * load request. A request is an index in pendingScene_ or an operation in pendingAsync_; accepting
 * one clears the other, so the latest wins. TakeDueLoad hands it over once due, and the caller
 * does the loading.
 */
#include "engine/core/SceneList.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

namespace {
std::unique_ptr<Scene> NamedScene(const char* name) {
    auto scene = std::make_unique<Scene>();
    scene->name = name;
    return scene;
}
}  // namespace

SceneList::SceneList() : persistent_(NamedScene("DontDestroyOnLoad")) { Add(NamedScene("Untitled")); }

void SceneList::SetLoader(SceneLoader loader, int sceneCount) {
    loader_ = std::move(loader);
    sceneCount_ = sceneCount;
}

// Logs the refusal itself, so callers just return. Without a loader no index is valid.
bool SceneList::IsValidBuildIndex(int buildIndex) const {
    if (loader_ && buildIndex >= 0 && buildIndex < sceneCount_) return true;
    Debug::LogError("no scene with build index " + std::to_string(buildIndex) + " (the build has " +
                    std::to_string(loader_ ? sceneCount_ : 0) + "); the request is ignored");
    return false;
}

void SceneList::RequestLoad(int buildIndex) {
    if (!IsValidBuildIndex(buildIndex)) return;
    pendingScene_ = buildIndex;
    pendingAsync_.reset();
}

std::shared_ptr<AsyncOperation> SceneList::RequestLoadAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = buildIndex;
    if (!IsValidBuildIndex(buildIndex)) {
        // Done at once, so a loading screen waiting on it does not hang.
        op->progress = 1.0f;
        op->isDone = true;
        return op;
    }
    pendingAsync_ = op;
    pendingScene_ = -1;
    return op;
}

void SceneList::ClearLoadRequest() { pendingScene_ = -1; }

int SceneList::TakeDueLoad(std::shared_ptr<AsyncOperation>& op) {
    op.reset();
    if (pendingScene_ >= 0) return std::exchange(pendingScene_, -1);
    if (!pendingAsync_) return -1;
    pendingAsync_->progress = std::max(pendingAsync_->progress, 0.9f);
    if (!pendingAsync_->allowSceneActivation) return -1;
    op = std::move(pendingAsync_);
    pendingAsync_.reset();
    return op->buildIndex;
}

Scene& SceneList::Add(std::unique_ptr<Scene> scene) {
    active_ = scene.get();
    scenes_.push_back(std::move(scene));
    return *active_;
}

// Creates a scene if none is left, for example after an unload.
Scene& SceneList::active() { return active_ ? *active_ : Add(NamedScene("Untitled")); }

std::unique_ptr<Scene> SceneList::PopNewest() {
    if (scenes_.empty()) return nullptr;
    std::unique_ptr<Scene> scene = std::move(scenes_.back());
    scenes_.pop_back();
    // The scene added before it takes over as active.
    if (active_ == scene.get()) active_ = scenes_.empty() ? nullptr : scenes_.back().get();
    return scene;
}
