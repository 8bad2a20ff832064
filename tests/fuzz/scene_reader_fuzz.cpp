// The scene and prefab reader on hostile files. An input is a scene file,
// optionally followed by more content files, each after a line "@@file PATH":
//
//   {"objects": [{"prefab": "prefabs/Ring.json", "name": "R"}]}
//   @@file prefabs/Ring.json
//   {"name": "Ring", "components": [ ... ]}
//
// The files are written into a copy of the shipped scenes and prefabs (only
// below scenes/ and prefabs/; sounds and textures are the shipped ones, read
// through links), the scene is loaded as build index 0 in a runtime like the
// game's headless one, two frames run, then every prefab file of the input is
// instantiated. After each input the shipped files are put back.
//
// What must hold besides "no crash, no sanitizer report, no hang": a file that
// fails to load is reported first by the reader's one error that names it.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene_io/SceneLibrary.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/EventSystem.h"
#include "game/controls/VirtualInputManager.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFileMark = "\n@@file ";
constexpr std::size_t kMaxFiles = 8;
// Nesting the reader follows by recursion. Deeper files are the reader's own
// limits to set (a stack overflow, not a fault of what this target looks at),
// so they are skipped here rather than found again and again.
constexpr int kMaxNesting = 100;

struct InputFile {
    std::string path;  // content-relative
    std::string_view text;
};

struct Folder {
    fs::path root;                             // the fuzz content folder
    std::map<std::string, std::string> shipped;  // content-relative path -> bytes
};

Folder* folder = nullptr;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A copy of the shipped scenes and prefabs in a folder of its own, in memory
// where the system has a tmpfs.
Folder* MakeFolder() {
    auto* f = new Folder;
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    f->root = base / ("propwash_scene_fuzz_" + std::to_string(getpid())) / "content";
    fs::remove_all(f->root.parent_path());
    fs::create_directories(f->root);
    const fs::path shipped = PROPWASH_CONTENT_DIR;
    for (const char* dir : {"scenes", "prefabs"}) {
        for (const auto& entry : fs::recursive_directory_iterator(shipped / dir)) {
            const fs::path rel = fs::relative(entry.path(), shipped);
            if (entry.is_directory()) {
                fs::create_directories(f->root / rel);
            } else if (entry.is_regular_file()) {
                f->shipped[rel.generic_string()] = ReadAll(entry.path());
                fs::create_directories((f->root / rel).parent_path());
                fs::copy_file(entry.path(), f->root / rel);
            }
        }
    }
    for (const char* dir : {"sounds", "textures"})
        if (fs::exists(shipped / dir)) fs::create_directory_symlink(shipped / dir, f->root / dir);
    WriteAll(f->root / "build.json", R"({"scenes": ["scenes/fuzz.json"]})");
    return f;
}

void RemoveFolder() {
    if (!folder) return;
    std::error_code ec;
    fs::remove_all(folder->root.parent_path(), ec);
}

// Deepest nesting of arrays and objects, outside strings.
int Nesting(std::string_view text) {
    int depth = 0, deepest = 0;
    bool quoted = false, escaped = false;
    for (char c : text) {
        if (quoted) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}') --depth;
    }
    return deepest;
}

// The scene text and the files after it; none when the input is not one this
// target runs (a path outside scenes/ and prefabs/, too many files, too deep).
std::optional<std::vector<InputFile>> Split(std::string_view input) {
    std::vector<InputFile> files;
    std::size_t at = input.find(kFileMark);
    files.push_back({"scenes/fuzz.json", input.substr(0, at)});
    while (at != std::string_view::npos) {
        const std::size_t nameStart = at + kFileMark.size();
        const std::size_t nameEnd = input.find('\n', nameStart);
        if (nameEnd == std::string_view::npos) return std::nullopt;
        const std::size_t next = input.find(kFileMark, nameEnd);
        std::string path;
        if (!SceneLibrary::NormalizePath(std::string(input.substr(nameStart, nameEnd - nameStart)), path))
            return std::nullopt;
        if (path.rfind("scenes/", 0) != 0 && path.rfind("prefabs/", 0) != 0) return std::nullopt;
        files.push_back({path, input.substr(nameEnd + 1, next == std::string_view::npos ? next : next - nameEnd - 1)});
        at = next;
    }
    if (files.size() > kMaxFiles + 1) return std::nullopt;
    for (const InputFile& f : files)
        if (Nesting(f.text) > kMaxNesting) return std::nullopt;
    return files;
}

// Puts the shipped bytes back over what an input wrote, or removes what it added.
void Restore(const std::vector<InputFile>& files) {
    for (const InputFile& f : files) {
        std::error_code ec;
        const fs::path path = folder->root / f.path;
        if (auto it = folder->shipped.find(f.path); it != folder->shipped.end()) WriteAll(path, it->second);
        else if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
    }
}

// The first error logged since the last Reset, and how many followed it.
struct ErrorLog {
    int count = 0;
    std::string first;
    void Reset() { *this = {}; }
};

[[noreturn]] void Violated(const std::string& what) {
    std::cerr << "scene_reader_fuzz: " << what << "\n";
    std::abort();
}

// A failed load is told first by the reader's one message naming the file.
void CheckFailureNamed(const ErrorLog& log, const std::string& what) {
    if (log.count == 0) Violated(what + " failed without an error");
    if (log.first.find("content/") == std::string::npos)
        Violated(what + " failed with an error that names no content file: " + log.first);
}

void Run(const std::vector<InputFile>& files) {
    ErrorLog log;
    Debug::SetSink([&log](LogLevel level, std::string_view message) {
        if (level != LogLevel::Error) return;
        if (log.count++ == 0) log.first = message;
    });
    PlayerPrefs::DeleteAll();
    VirtualInputManager::Clear();
    Time::timeScale(1);
    Screen::SetSize(1920, 1080);
    {
        Runtime runtime;
        runtime.GetOrAddSystem<InputSystem>();
        runtime.GetOrAddSystem<EventSystem>();
        runtime.GetOrAddSystem<PhysicsWorld>();
        runtime.GetOrAddSystem<TweenEngine>();
        runtime.GetOrAddSystem<AudioSystem>();
        runtime.GetOrAddSystem<RenderSystem>();
        SceneLibrary::Install(runtime, folder->root.string());
        SceneLibrary& library = *SceneLibrary::Current();

        log.Reset();
        if (!runtime.LoadSceneNow(0)) CheckFailureNamed(log, "the scene");
        runtime.RunFrames(2);
        for (std::size_t i = 1; i < files.size(); ++i) {
            if (files[i].path.rfind("prefabs/", 0) != 0) continue;
            log.Reset();
            std::string error;
            if (!library.InstantiatePrefab(files[i].path, nullptr, &error)) {
                CheckFailureNamed(log, "prefab " + files[i].path);
                if (error != log.first) Violated("prefab " + files[i].path + " handed back another message than it logged");
            }
        }
        runtime.RunFrames(1);
        runtime.UnloadAllScenes();
    }
    Debug::SetSink({});
    VirtualInputManager::Clear();
    PlayerPrefs::DeleteAll();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    folder = MakeFolder();
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::optional<std::vector<InputFile>> files = Split(input);
    if (!files) return -1;
    for (const InputFile& f : *files) WriteAll(folder->root / f.path, f.text);
    Run(*files);
    Restore(*files);
    return 0;
}
