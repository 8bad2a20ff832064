#pragma once
// Small saved settings and progress, read by key with a default from the caller.
//
// Reads come from memory; every Set/Delete is committed to the store file
// before it returns, so a killed process keeps every write that returned.
// Until Open is called (and after Close) the store lives in memory only and
// nothing touches the disk, so tests of other modules need no file.
//
// A key holds one type at a time: setting it with another type replaces the
// old value, and getting it as another type returns the caller's default.
// Floats keep their exact bits, NaN payloads included. Strings are UTF-8.
//
// Main thread only. Nothing here throws or crashes on a bad store: problems
// are logged through Debug and the game carries on from defaults.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

struct PrefValue;

class PlayerPrefs {
public:
    // Told of every change after it is in memory (and committed, when a file
    // is open): `value` is the new value of `key`, or null when the key was
    // deleted. DeleteAll reports once with an empty key. Deleting a key that
    // is not there reports nothing; reads never report. `value` lives only
    // for the call.
    using Observer = std::function<void(std::string_view key, const PrefValue* value)>;
    // One observer at a time; an empty one stops the reports.
    static void SetObserver(Observer observer);

    // Opens or creates `dataDir`/prefs.sqlite3 (creating `dataDir` if needed)
    // and loads every entry, replacing whatever was in memory. A damaged store
    // is reported once, moved aside and replaced by an empty one. Returns false
    // when no file could be used; the store then works in memory only.
    static bool Open(const std::filesystem::path& dataDir);
    // Closes the file. Values stay readable; later writes are memory only.
    static void Close();
    // The platform's per-user data folder of `application` by `organisation`,
    // or ./data when the platform cannot give one.
    static std::filesystem::path DefaultDataDir(const std::string& organisation, const std::string& application);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};
