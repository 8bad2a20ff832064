#pragma once
// A folder of one test's own under the system's temporary folder, removed
// with everything in it when the test ends. ctest runs tests as processes at
// once, so mkdtemp makes each name unique.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchDir {
public:
    explicit ScratchDir(const std::string& stem) {
        std::string pattern = (std::filesystem::temp_directory_path() / ("propwash-" + stem + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the folder could not be made.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
