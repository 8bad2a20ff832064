/*
 * The constructor makes an empty folder and the destructor deletes it; in between, Write and
 * Remove take paths relative to dir().
 */
#pragma once
// A throwaway content folder ("<temp>/<unique>/content") that tests write
// scene, prefab and build files into; removed with the object.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class ContentFolder {
public:
    ContentFolder() {
        static std::atomic<int> next{0};
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for objects within one process.
        root_ = std::filesystem::temp_directory_path() /
                ("propwash_scene_io_" + std::to_string(getpid()) + "_" + std::to_string(next++));
        // Clears what a crashed run with the same process id may have left.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "content");
    }
    ~ContentFolder() {
        std::error_code ec;
        // The error_code overload doesn't throw on a failed removal; an exception leaving a
        // destructor would end the program.
        std::filesystem::remove_all(root_, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    std::string dir() const { return (root_ / "content").string(); }
    void Write(const std::string& relative, const std::string& text) const {
        auto path = root_ / "content" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    void Remove(const std::string& relative) const { std::filesystem::remove(root_ / "content" / relative); }

private:
    std::filesystem::path root_;
};
