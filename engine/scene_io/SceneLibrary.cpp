/*
 * Opens a content folder, keeps its ordered list of scenes, and loads scenes and prefabs from it
 * by content-relative path. Install opens the folder and gives the runtime a loader that works by
 * build index. Loading by path normalizes the path and hands it to a new SceneReader. Parsed
 * prefab files are cached until the next Open, and load failures are logged and also handed to the
 * caller who passes `error`.
 */
#include "engine/scene_io/SceneLibrary.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene_io/JsonFile.h"
#include "engine/scene_io/SceneReader.h"

namespace fs = std::filesystem;

bool SceneLibrary::Install(Runtime& runtime, const std::string& contentDir) {
    SceneLibrary& library = runtime.GetOrAddSystem<SceneLibrary>();
    const bool ok = library.Open(contentDir);
    // Set even when Open failed, with whatever scenes were accepted before the fault. The count is
    // passed by value, so opening another folder needs Install again for the runtime to learn the
    // new number.
    runtime.SetSceneLoader([&library](int index, Scene& into) { return library.LoadScene(index, into); },
                           static_cast<int>(library.scenes_.size()));
    return ok;
}

SceneLibrary* SceneLibrary::Current() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->GetSystem<SceneLibrary>() : nullptr;
}

bool SceneLibrary::Open(const std::string& contentDir) {
    contentDir_ = contentDir;
    fs::path dir = fs::path(contentDir).lexically_normal();
    // A path with a trailing slash has no file name: "game/content/" takes "content" from its
    // parent path, the same name "game/content" gives directly.
    folderName_ = (dir.has_filename() ? dir.filename() : dir.parent_path().filename()).string();
    // Cleared before anything can fail, so a failed Open leaves no scenes or prefabs of the
    // previous folder.
    scenes_.clear();
    prefabs_.clear();

    const std::string label = Label("build.json");
    nlohmann::json doc;
    std::string error;
    if (!JsonFile::Read(FullPath("build.json"), label, doc, error)) {
        Debug::LogError(error);
        return false;
    }
    // The size test refuses extra keys next to "scenes".
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array() || doc.size() != 1) {
        Debug::LogError(label + ": expected {\"scenes\": [\"scenes/main_menu.json\", ...]}");
        return false;
    }
    bool ok = true;
    const nlohmann::json& list = doc["scenes"];
    // With three entries of which the second is bad, only the first is kept, as build index 0, and
    // the result is false.
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string path;
        const std::string where = label + ": scenes[" + std::to_string(i) + "]: ";
        if (!list[i].is_string() || !NormalizePath(list[i].get<std::string>(), path)) {
            Debug::LogError(where + "expected a file path inside the content folder");
            ok = false;
        } else if (std::error_code ec; !fs::is_regular_file(FullPath(path), ec)) {
            Debug::LogError(where + "no scene file " + FullPath(path));
            ok = false;
        } else {
            scenes_.push_back(path);
            continue;
        }
        // Dropping an entry would shift the build index of every later scene,
        // so the list ends at the first bad one.
        break;
    }
    return ok;
}

int SceneLibrary::BuildIndexOf(std::string_view pathOrName) const {
    // Accepts the full relative path or the bare file name: "scenes/main_menu.json" or
    // "main_menu". The first match in build order wins, so scenes sharing a file name in different
    // folders need the full path.
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == pathOrName || fs::path(scenes_[i]).stem().string() == pathOrName) return static_cast<int>(i);
    return -1;
}

bool SceneLibrary::LoadScene(int buildIndex, Scene& into, std::string* error) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        std::string message = Label("build.json") + ": no scene with build index " + std::to_string(buildIndex);
        Debug::LogError(message);
        if (error) *error = message;
        return false;
    }
    return LoadFile(scenes_[static_cast<std::size_t>(buildIndex)], into, error);
}

bool SceneLibrary::LoadFile(const std::string& path, Scene& into, std::string* error) {
    SceneReader reader(*this);
    std::string clean;
    // A refused path stops here, before the reader opens anything.
    bool ok = NormalizePath(path, clean) && reader.ReadScene(clean, into);
    if (ok) return true;
    std::string message = clean.empty() ? Label(path) + ": not a path inside the content folder" : reader.error();
    Debug::LogError(message);
    if (error) *error = message;
    return false;
}

GameObject* SceneLibrary::InstantiatePrefab(const std::string& path, Transform* parent, std::string* error) {
    SceneReader reader(*this);
    std::string clean;
    GameObject* go = NormalizePath(path, clean) ? reader.ReadPrefab(clean, parent) : nullptr;
    if (!go) {
        std::string message = clean.empty() ? Label(path) + ": not a path inside the content folder" : reader.error();
        Debug::LogError(message);
        if (error) *error = message;
        return nullptr;
    }
    // Renamed before activation, so hooks that run then see the final name.
    go->name += "(Clone)";
    go->SetActive(reader.rootActive());
    return go;
}

// The path is the cache key as given, so two spellings of one file would be parsed and kept twice;
// pass it normalized. A failed read is not remembered, and the next call tries again. The result
// points into the cache, which Open clears, so it must not be kept beyond that.
const nlohmann::json* SceneLibrary::Prefab(const std::string& path, std::string& error) {
    if (auto it = prefabs_.find(path); it != prefabs_.end()) return &it->second;
    nlohmann::json doc;
    if (!JsonFile::Read(FullPath(path), Label(path), doc, error)) return nullptr;
    return &prefabs_.emplace(path, std::move(doc)).first->second;
}

std::string SceneLibrary::Label(const std::string& path) const {
    return folderName_.empty() ? path : folderName_ + "/" + path;
}

std::string SceneLibrary::FullPath(const std::string& path) const { return (fs::path(contentDir_) / path).string(); }

bool SceneLibrary::NormalizePath(const std::string& path, std::string& out) {
    out.clear();
    fs::path p = fs::path(path).lexically_normal();
    if (path.empty() || p.is_absolute() || p.empty()) return false;
    // Normalizing resolves inner steps, so "scenes/../prefabs/Ring.json" becomes
    // "prefabs/Ring.json" and passes. A ".." that remains leads out of the folder, as in
    // "../Ring.json". Only the text is examined; whether the file exists shows when it is opened.
    for (const fs::path& part : p)
        if (part == "..") return false;
    out = p.generic_string();
    // A trailing slash names a folder, not a file.
    return !out.empty() && out.back() != '/';
}
