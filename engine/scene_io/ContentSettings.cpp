/*
 * Reads one text setting from the content folder and falls back to the caller's default, with a
 * warning, at each obstacle. The short overload takes the folder from the current scene library
 * and hands over to the other, which opens and parses the file on each call.
 */
#include "engine/scene_io/ContentSettings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/scene_io/SceneLibrary.h"

std::string ContentSettings::GetString(std::string_view key, std::string_view defaultValue) {
    SceneLibrary* library = SceneLibrary::Current();
    if (!library) {
        Debug::LogWarning("no content folder to read " + std::string(kFile) + " from; using the default of " +
                          std::string(key));
        return std::string(defaultValue);
    }
    return GetString(library->contentDir(), key, defaultValue);
}

std::string ContentSettings::GetString(const std::string& contentDir, std::string_view key,
                                       std::string_view defaultValue) {
    const std::filesystem::path file = std::filesystem::path(contentDir) / kFile;
    const std::string where = file.string() + ", key \"" + std::string(key) + "\"";
    std::ifstream in(file);
    if (!in) {
        Debug::LogWarning(where + ": the file cannot be read; using the default");
        return std::string(defaultValue);
    }
    // With exceptions turned off, malformed text yields a discarded value. That is not an object
    // either, so the next test covers both damage and a wrong top-level kind.
    const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    if (!settings.is_object()) {
        Debug::LogWarning(where + ": the file is not a JSON object; using the default");
        return std::string(defaultValue);
    }
    const auto found = settings.find(key);
    // A value of another kind counts as missing: 80 gives the default, "80" gives the text. An
    // empty string counts as found.
    if (found == settings.end() || !found->is_string()) {
        Debug::LogWarning(where + ": no such text setting; using the default");
        return std::string(defaultValue);
    }
    return found->get<std::string>();
}
