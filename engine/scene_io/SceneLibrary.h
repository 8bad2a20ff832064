#pragma once
// The content folder as the runtime sees it: the build list of scenes
// (build.json), the loader behind Runtime::LoadScene, and the prefab files,
// each parsed once.
//
//   SceneLibrary::Install(runtime, contentDir);  // reads contentDir/build.json
//   runtime.LoadSceneNow(0);                     // the first scene of the list
//
// Paths are relative to the content folder ("scenes/gameplay.json").

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/EngineSystem.h"

class GameObject;
class Runtime;
class Scene;
class Transform;

class SceneLibrary : public EngineSystem {
public:
    // Opens the folder, reads build.json ({"scenes": ["scenes/main_menu.json", ...]})
    // and installs the loader and scene count in the runtime. A missing or
    // damaged build.json, or a listed scene that does not exist, is logged and
    // gives false; the library is installed anyway, with the valid part of the
    // list, and prefabs can still be instantiated from the folder.
    static bool Install(Runtime& runtime, const std::string& contentDir);
    // The current runtime's library, or null before Install.
    static SceneLibrary* Current();

    const std::string& contentDir() const { return contentDir_; }
    // Content-relative scene paths in build order.
    const std::vector<std::string>& scenes() const { return scenes_; }
    // By path ("scenes/gameplay.json") or by name ("gameplay"); -1 when absent.
    int BuildIndexOf(std::string_view pathOrName) const;

    // The runtime's loader: fills the active scene while activation is
    // suspended. A failure is logged as one message naming the file, the
    // object path and the field, and is also handed back in `error`.
    bool LoadScene(int buildIndex, Scene& into, std::string* error = nullptr);
    bool LoadFile(const std::string& path, Scene& into, std::string* error = nullptr);

    // A copy of the prefab file's object below `parent` (a root of the active
    // scene when null), named "<root name>(Clone)" and activated like any
    // object created at run time. Null, with the error logged, when the file
    // does not load.
    GameObject* InstantiatePrefab(const std::string& path, Transform* parent, std::string* error = nullptr);

    // The parsed file, read once; null with `error` set when it is missing or
    // malformed (failures are not remembered, so a fixed file loads later).
    const nlohmann::json* Prefab(const std::string& path, std::string& error);
    // How messages name a content file: "<content folder name>/<path>".
    std::string Label(const std::string& path) const;
    std::string FullPath(const std::string& path) const;
    // Cleans a content-relative path ("prefabs/./Ring.json" -> "prefabs/Ring.json");
    // false for an absolute path or one that leaves the folder.
    static bool NormalizePath(const std::string& path, std::string& out);

private:
    bool Open(const std::string& contentDir);

    std::string contentDir_;
    std::string folderName_;
    std::vector<std::string> scenes_;
    std::map<std::string, nlohmann::json, std::less<>> prefabs_;
};
