#pragma once
// Scene loading by build index, as the game calls it.

#include <memory>

#include "engine/core/Scene.h"

class AsyncOperation {
public:
    float progress = 0;               // 0.9 while waiting for activation, 1 when done
    bool allowSceneActivation = true;  // false holds the new scene back
    bool isDone = false;
    int buildIndex = -1;
};

class SceneManager {
public:
    // Takes effect at the end of the frame.
    static void LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
};
