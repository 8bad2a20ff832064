#pragma once
// The scenes a runtime holds — the loaded ones, the active one, the scene of
// objects that survive loads — and the scene change it has been asked for.
// It knows the build list through the loader; running the lifecycle of what
// it holds is the runtime's work.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

class SceneList {
public:
    using SceneLoader = std::function<bool(int buildIndex, Scene& into)>;

    SceneList();

    void SetLoader(SceneLoader loader, int sceneCount);
    int sceneCount() const { return sceneCount_; }
    // True for an index of the build list; otherwise logs that the request is ignored.
    bool IsValidBuildIndex(int buildIndex) const;
    // Fills `into` from the build list.
    bool Fill(int buildIndex, Scene& into) const { return loader_(buildIndex, into); }

    // Requests; the latest of either kind wins. Refused indices change nothing.
    void RequestLoad(int buildIndex);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(int buildIndex);
    // Drops a pending LoadScene; an asynchronous request stays, since its
    // operation must still finish.
    void ClearLoadRequest();
    // The build index to load now, or -1. An asynchronous request counts as
    // loaded (progress 0.9) and is due once its activation is allowed; `op`
    // is then the operation to mark done after the load.
    int TakeDueLoad(std::shared_ptr<AsyncOperation>& op);

    // A new scene joins the loaded ones and becomes the active one.
    Scene& Add(std::unique_ptr<Scene> scene);
    // The active scene; a fresh "Untitled" one when none is loaded.
    Scene& active();
    // The most recently added loaded scene leaves the list (the next one back
    // becomes active); null when none is left.
    std::unique_ptr<Scene> PopNewest();
    Scene& persistent() { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loaded() const { return scenes_; }

private:
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    SceneLoader loader_;
    int sceneCount_ = 0;
    int pendingScene_ = -1;
    std::shared_ptr<AsyncOperation> pendingAsync_;
};
