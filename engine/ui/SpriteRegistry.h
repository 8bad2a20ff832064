#pragma once
// Names of sprites and their pixel sizes. Built-in names ("white", "rounded",
// "circle", ...) are always known; content sprites are image files under the
// content folder ("sprites/coin.png"), whose size is read from the file
// header the first time it is asked for. The renderer loads the pixels itself.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SpriteInfo {
    Vector2 size{0, 0};         // pixels
    Vector4 border{0, 0, 0, 0}; // nine-slice border in pixels: left, bottom, right, top
    bool builtIn = false;
};

class SpriteRegistry {
public:
    // Folder of content-relative sprite paths.
    static void SetContentRoot(std::string root);
    static const std::string& contentRoot();

    // Built-in or registered sprite, or the size read from a PNG file under
    // the content root. None (logged once per name) when unknown or unreadable.
    static std::optional<SpriteInfo> Find(const std::string& name);
    static void Register(const std::string& name, SpriteInfo info);
    static bool IsBuiltIn(const std::string& name);
    static std::vector<std::string> BuiltInNames();

    // Width and height from a PNG file's header; none when it is not a PNG.
    static std::optional<Vector2> ReadPngSize(const std::string& fullPath);
};
