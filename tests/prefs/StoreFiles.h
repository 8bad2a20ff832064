#pragma once
// Reading, writing and listing the files around a store, for tests that look
// at the disk rather than through PlayerPrefs.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace store_files {

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Every `.damaged-` file in `folder`, companions included, by name.
inline std::vector<std::string> DamagedNames(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Eight KiB that no SQLite will take for a database.
inline void WriteGarbage(const std::filesystem::path& file) {
    std::string bytes;
    for (int i = 0; bytes.size() < 8192; ++i) bytes += "not a database " + std::to_string(i * 7919) + '\n';
    WriteBytes(file, bytes);
}

}  // namespace store_files
