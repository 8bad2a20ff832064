#pragma once
// Small saved settings and progress, read by key with a default from the caller.
//
// Reads come from memory; every Set/Delete is committed to the store file
// before it returns, so a killed process keeps every write that returned.
// Writes made inside Transaction commit together when it ends.
// Until Open is called (and after Close) the store lives in memory only and
// nothing touches the disk, so tests of other modules need no file.
//
// A store that cannot be written (read-only, full disk) is read and kept as
// it is: the game goes on with its progress, CannotSave() turns true, and
// later writes wait in memory until one of them finds the file writable
// again; then all of them are committed together.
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
#include <utility>
#include <vector>

#include "engine/prefs/PrefValue.h"

class PlayerPrefs {
public:
    // Told of every change after it is in memory (and committed, when a file
    // is open and can be written): `value` is the new value of `key`, or null
    // when the key was deleted. DeleteAll reports once with an empty key.
    // Deleting a key that is not there reports nothing; reads never report.
    // Changes made inside a Transaction are told in order once it has
    // committed. `value` lives only for the call.
    using Observer = std::function<void(std::string_view key, const PrefValue* value)>;
    // One observer at a time; an empty one stops the reports.
    static void SetObserver(Observer observer);

    // Opens or creates `dataDir`/prefs.sqlite3 (creating `dataDir` if needed)
    // and loads every entry, replacing whatever was in memory. A damaged store
    // is reported once, moved aside and replaced by an empty one; a store that
    // cannot be written is reported once and read as it is. Returns false when
    // no file could be read; the session then starts from defaults.
    static bool Open(const std::filesystem::path& dataDir);
    // Tries once more to save what could not be saved, then closes the file.
    // Values stay readable; later writes are memory only.
    static void Close();
    // True while changes do not reach the store file although one was opened:
    // it cannot be written (read-only, disk full), could not be read or
    // created, or the last write failed. False when memory only was asked for.
    static bool CannotSave();

    // Runs `writes`; every Set/Delete inside commits to the store file in one
    // transaction when it returns: all of them or none. Reads inside see the
    // new values at once. Observers hear each change, in order, after the
    // commit. A nested call joins the outer one, which commits. If `writes`
    // throws, its changes are undone in memory, nothing is written or told,
    // and the exception goes on. Open and Close are refused inside.
    static void Transaction(const std::function<void()>& writes);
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
    // Every key with its value, in key order (byte order of the UTF-8).
    static std::vector<std::pair<std::string, PrefValue>> Entries();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};
