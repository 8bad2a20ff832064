#pragma once
// Clips by content-relative path, loaded once. A path that fails to load is
// reported once and reads as no clip afterwards.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

class AudioClipCache {
public:
    // The folder that content-relative paths start from; when empty, the
    // content folder of the runtime's SceneLibrary.
    void SetContentRoot(std::string root) { root_ = std::move(root); }
    const std::string& contentRoot() const { return root_; }

    // Null for an empty path or a clip that cannot be loaded.
    std::shared_ptr<AudioClip> Get(const std::string& path);
    void Clear() { clips_.clear(); }

private:
    std::string root_;
    std::map<std::string, std::shared_ptr<AudioClip>> clips_;  // null: failed before
};
