/*
 * Forwards each static call to the object Runtime::Current() returns at that moment and keeps no
 * scene state of its own here.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Runtime.h"

void SceneManager::LoadScene(int buildIndex) { Runtime::Current().LoadScene(buildIndex); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    return Runtime::Current().LoadSceneAsync(buildIndex);
}
Scene& SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }
int SceneManager::sceneCountInBuildSettings() { return Runtime::Current().sceneCountInBuildSettings(); }
