#pragma once
// The progress of a scene loaded with SceneManager::LoadSceneAsync.

class AsyncOperation {
public:
    float progress = 0;                // 0.9 once loaded and waiting for activation, 1 when done
    bool allowSceneActivation = true;  // false holds the loaded scene back
    bool isDone = false;               // the scene is active (or the request was refused)
    int buildIndex = -1;
};
