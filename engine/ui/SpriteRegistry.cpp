#include "engine/ui/SpriteRegistry.h"

#include <array>
#include <fstream>
#include <set>

#include "engine/core/Debug.h"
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

State& state() {
    static State s = [] {
        State init;
        for (const auto& [name, info] : BuiltIns()) init.sprites[name] = info;
        return init;
    }();
    return s;
}

uint32_t BigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
}  // namespace

void SpriteRegistry::SetContentRoot(std::string root) { state().root = std::move(root); }

const std::string& SpriteRegistry::contentRoot() { return state().root; }

void SpriteRegistry::Register(const std::string& name, SpriteInfo info) {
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
    std::ifstream in(fullPath, std::ios::binary);
    std::array<unsigned char, 24> head{};
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(kSignature), std::end(kSignature), head.begin())) return std::nullopt;
    if (std::string(reinterpret_cast<const char*>(head.data() + 12), 4) != "IHDR") return std::nullopt;
    uint32_t w = BigEndian(head.data() + 16), h = BigEndian(head.data() + 20);
    if (w == 0 || h == 0 || w > 1u << 16 || h > 1u << 16) return std::nullopt;
    return Vector2(static_cast<float>(w), static_cast<float>(h));
}

std::optional<SpriteInfo> SpriteRegistry::Find(const std::string& name) {
    State& s = state();
    if (auto it = s.sprites.find(name); it != s.sprites.end()) return it->second;
    if (name.empty()) return std::nullopt;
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
    if (s.reported.insert(name).second)
        Debug::LogWarning("sprite '" + name + "' is neither built in nor a readable PNG at '" + full + "'");
    return std::nullopt;
}
