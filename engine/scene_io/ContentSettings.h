#pragma once
// The content folder's settings.json: one JSON object of named values
// (addresses, identifiers) that the game reads instead of writing them in
// code. Read afresh at each call; a missing file, a damaged one or a missing
// key gives the caller's default and one warning naming the file and key.

#include <string>
#include <string_view>

class ContentSettings {
public:
    static constexpr const char* kFile = "settings.json";

    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // The same from an explicit content folder.
    static std::string GetString(const std::string& contentDir, std::string_view key, std::string_view defaultValue);
};
