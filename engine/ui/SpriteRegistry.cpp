/*
 * Resolves sprite names to pixel sizes and borders from one process-wide table that starts with
 * the built-in sprites. Find looks in the table first, then reads a PNG header from the content
 * folder and stores the result, so a file's size is read once. Names that cannot be resolved are
 * remembered only to log them once.
 */
#include "engine/ui/SpriteRegistry.h"

#include <set>

#include "engine/core/Debug.h"
#include "engine/render/PngReader.h"
#include "engine/scene_io/SceneLibrary.h"

namespace {
struct State {
    std::string root;
    std::map<std::string, SpriteInfo> sprites;
    std::set<std::string> reported;  // names already logged as unknown
};

// Pixel sizes and nine-slice borders of the sprites the renderer generates.
const std::vector<std::pair<std::string, SpriteInfo>>& BuiltIns() {
    static const std::vector<std::pair<std::string, SpriteInfo>> list{
        {"white", {{4, 4}, {0, 0, 0, 0}, true}},
        {"rounded", {{64, 64}, {20, 20, 20, 20}, true}},
        {"circle", {{128, 128}, {0, 0, 0, 0}, true}},
        {"UISprite", {{32, 32}, {10, 10, 10, 10}, true}},
        {"Background", {{32, 32}, {10, 10, 10, 10}, true}},
        {"Knob", {{20, 20}, {0, 0, 0, 0}, true}},
    };
    return list;
}

// Built on first use with the built-ins already in it, so static initializers elsewhere can
// register sprites.
State& state() {
    static State s = [] {
        State init;
        for (const auto& [name, info] : BuiltIns()) init.sprites[name] = info;
        return init;
    }();
    return s;
}
}  // namespace

// Sizes already in the table stay as they are when the root changes.
void SpriteRegistry::SetContentRoot(std::string root) { state().root = std::move(root); }

const std::string& SpriteRegistry::contentRoot() { return state().root; }

void SpriteRegistry::Register(const std::string& name, SpriteInfo info) {
    // Replaces an existing entry, even a built-in one; IsBuiltIn still goes by the fixed list.
    state().sprites[name] = info;
    state().reported.erase(name);
}

bool SpriteRegistry::IsBuiltIn(const std::string& name) {
    for (const auto& [n, info] : BuiltIns())
        if (n == name) return true;
    return false;
}

std::vector<std::string> SpriteRegistry::BuiltInNames() {
    std::vector<std::string> names;
    for (const auto& [n, info] : BuiltIns()) names.push_back(n);
    return names;
}

std::optional<Vector2> SpriteRegistry::ReadPngSize(const std::string& fullPath) {
    int width = 0, height = 0;
    std::string error;
    if (!PngReader::ReadSize(fullPath, width, height, error)) return std::nullopt;
    return Vector2(static_cast<float>(width), static_cast<float>(height));
}

std::optional<SpriteInfo> SpriteRegistry::Find(const std::string& name) {
    State& s = state();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    if (name.empty()) return std::nullopt;
    // An explicit root wins over the current scene library's folder. With root "content",
    // "sprites/coin.png" is read from "content/sprites/coin.png"; with neither, the name itself is
    // the path.
    std::string root = s.root;
    if (root.empty())
        if (SceneLibrary* library = SceneLibrary::Current()) root = library->contentDir();
    std::string full = root.empty() ? name : root + "/" + name;
    if (std::optional<Vector2> size = ReadPngSize(full)) {
        SpriteInfo info;
        info.size = *size;
        s.sprites[name] = info;
        return info;
    }
    // insert reports true only for a new name, which limits the warning to the first failure. The
    // failure itself is not cached, so a file that appears later is found.
    if (s.reported.insert(name).second)
        Debug::LogWarning("sprite '" + name + "' is neither built in nor a readable PNG at '" + full + "'");
    return std::nullopt;
}
