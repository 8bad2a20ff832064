/*
 * Answers from the map when the path was asked for before, and otherwise resolves it to a file,
 * loads it and stores the outcome.
 */
#include "engine/audio/AudioClipCache.h"

#include "engine/core/Debug.h"
#include "engine/scene_io/SceneLibrary.h"

std::shared_ptr<AudioClip> AudioClipCache::Get(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::string root = root_;
    // Read only on a miss, so after a change of root the entries already stored stay until Clear.
    if (root.empty())
        if (SceneLibrary* library = SceneLibrary::Current()) root = library->contentDir();
    std::string full = root.empty() ? path : root + "/" + path;
    std::string error;
    auto clip = AudioClip::LoadWav(full, path, error);
    if (!clip) Debug::LogError("audio clip '" + path + "' could not be loaded from '" + full + "': " + error);
    clips_[path] = clip;
    return clip;
}
