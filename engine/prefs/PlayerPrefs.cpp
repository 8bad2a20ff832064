#include "engine/prefs/PlayerPrefs.h"

#include <SDL2/SDL.h>

#include <system_error>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/prefs/PrefValue.h"
#include "engine/prefs/PrefsDatabase.h"

namespace {

constexpr const char* kStoreFileName = "prefs.sqlite3";

// The one store of the process. The map is the truth for reads; the database
// mirrors it on disk while a file is open.
struct Store {
    PrefMap values;
    PrefsDatabase database;
    PlayerPrefs::Observer observer;
};

Store& TheStore() {
    static Store store;
    return store;
}

template <typename T>
const T* Find(std::string_view key) {
    const PrefMap& values = TheStore().values;
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second.value);
}

void Notify(std::string_view key, const PrefValue* value) {
    Store& store = TheStore();
    if (!store.observer) return;
    // A copy: the observer may replace itself while it runs.
    const PlayerPrefs::Observer observer = store.observer;
    observer(key, value);
}

void Put(std::string_view key, PrefValue value) {
    Store& store = TheStore();
    auto found = store.values.find(key);
    if (found == store.values.end())
        found = store.values.emplace(std::string(key), std::move(value)).first;
    else
        found->second = std::move(value);
    store.database.Write(key, found->second);
    Notify(key, &found->second);
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    Store& store = TheStore();
    store.database.Close();
    store.values.clear();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        Debug::LogError("Cannot create the data folder " + dataDir.string() + " for the preference store (" +
                        ec.message() + "); settings will not be saved this session.");
        return false;
    }
    return store.database.Open(dataDir / kStoreFileName, store.values);
}

void PlayerPrefs::Close() { TheStore().database.Close(); }

void PlayerPrefs::SetObserver(Observer observer) { TheStore().observer = std::move(observer); }

std::filesystem::path PlayerPrefs::DefaultDataDir(const std::string& organisation, const std::string& application) {
    if (char* folder = SDL_GetPrefPath(organisation.c_str(), application.c_str())) {
        std::filesystem::path path(folder);
        SDL_free(folder);
        return path;
    }
    std::error_code ec;
    std::filesystem::path fallback = std::filesystem::absolute("data", ec);
    if (ec) fallback = "data";
    Debug::LogWarning(std::string("No per-user data folder from the platform (") + SDL_GetError() + "); using " +
                      fallback.string() + ".");
    return fallback;
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    const int32_t* value = Find<int32_t>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int32_t value) { Put(key, PrefValue{value}); }

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, PrefValue{value}); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* value = Find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, PrefValue{std::string(value)}); }

bool PlayerPrefs::HasKey(std::string_view key) {
    const PrefMap& values = TheStore().values;
    return values.find(key) != values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    const bool existed = found != store.values.end();
    if (existed) store.values.erase(found);
    // Also reaches a row that was skipped at load because it could not be read.
    store.database.Delete(key);
    if (existed) Notify(key, nullptr);
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    store.values.clear();
    store.database.DeleteAll();
    Notify({}, nullptr);
}
