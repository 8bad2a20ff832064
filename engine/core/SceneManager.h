#pragma once
// Scene loading by build index, as the game calls it.

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

class SceneManager {
public:
    // Takes effect at the end of the frame; objects marked with
    // DontDestroyOnLoad are kept.
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
};
