#include "engine/prefs/PlayerPrefs.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <optional>
#include <set>
#include <utility>
#include <vector>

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

    // While a Transaction runs: every key's value before each change, so the
    // changes can be undone and the keys to commit are known, and the
    // changes to tell once committed.
    struct Before {
        std::string key;
        std::optional<PrefValue> value;  // none: the key was not there
        bool clearAll = false;           // marks a DeleteAll; the keys it removed follow
    };
    struct Heard {
        std::string key;
        std::optional<PrefValue> value;
    };
    int transactionDepth = 0;
    std::vector<Before> before;
    std::vector<Heard> unheard;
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

// Inside a Transaction, remembers what `key` held before it changes.
void RememberBefore(std::string_view key) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    store.before.push_back(
        {std::string(key), found == store.values.end() ? std::nullopt : std::optional<PrefValue>(found->second)});
}

void Put(std::string_view key, PrefValue value) {
    Store& store = TheStore();
    const bool inTransaction = store.transactionDepth > 0;
    if (inTransaction) RememberBefore(key);
    auto found = store.values.find(key);
    if (found == store.values.end())
        found = store.values.emplace(std::string(key), std::move(value)).first;
    else
        found->second = std::move(value);
    if (inTransaction) {
        store.unheard.push_back({std::string(key), found->second});
        return;
    }
    store.database.Write(key, found->second);
    Notify(key, &found->second);
}

// Undoes the changes of a Transaction from the given marks on, latest first.
void Undo(size_t beforeMark, size_t heardMark) {
    Store& store = TheStore();
    for (size_t i = store.before.size(); i-- > beforeMark;) {
        Store::Before& entry = store.before[i];
        if (entry.clearAll) continue;
        if (entry.value)
            store.values.insert_or_assign(std::move(entry.key), std::move(*entry.value));
        else if (const auto found = store.values.find(entry.key); found != store.values.end())
            store.values.erase(found);
    }
    store.before.resize(beforeMark);
    store.unheard.resize(heardMark);
}

// Commits every key the outermost Transaction touched with its value now,
// then tells the changes in the order they were made.
void CommitTransaction() {
    Store& store = TheStore();
    bool clearAll = false;
    std::vector<PrefsDatabase::Change> changes;
    std::set<std::string_view> seen;
    for (const Store::Before& entry : store.before) {
        if (entry.clearAll) {
            clearAll = true;
            continue;
        }
        if (!seen.insert(entry.key).second) continue;
        const auto found = store.values.find(entry.key);
        changes.push_back({entry.key, found == store.values.end() ? nullptr : &found->second});
    }
    store.database.Apply(clearAll, changes);
    store.before.clear();
    // Moved out first: an observer may start another Transaction.
    std::vector<Store::Heard> heard = std::move(store.unheard);
    store.unheard.clear();
    for (const Store::Heard& change : heard) Notify(change.key, change.value ? &*change.value : nullptr);
}

bool RefusedInTransaction(const char* call) {
    if (TheStore().transactionDepth == 0) return false;
    Debug::LogError(std::string("PlayerPrefs::") + call + " was called inside a Transaction and is ignored.");
    return true;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataDir) {
    if (RefusedInTransaction("Open")) return false;
    Store& store = TheStore();
    store.database.Close();
    store.values.clear();
    return store.database.Open(dataDir / kStoreFileName, store.values);
}

void PlayerPrefs::Close() {
    if (RefusedInTransaction("Close")) return;
    TheStore().database.Close();
}

bool PlayerPrefs::CannotSave() { return TheStore().database.CannotSave(); }

void PlayerPrefs::Transaction(const std::function<void()>& writes) {
    Store& store = TheStore();
    const size_t beforeMark = store.before.size();
    const size_t heardMark = store.unheard.size();
    ++store.transactionDepth;
    try {
        writes();
    } catch (...) {
        --store.transactionDepth;
        Undo(beforeMark, heardMark);
        throw;
    }
    if (--store.transactionDepth == 0) CommitTransaction();
}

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

std::vector<std::pair<std::string, PrefValue>> PlayerPrefs::Entries() {
    const PrefMap& values = TheStore().values;
    std::vector<std::pair<std::string, PrefValue>> entries(values.begin(), values.end());
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return entries;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    const auto found = store.values.find(key);
    const bool existed = found != store.values.end();
    // Remembered even when missing: the row may be one skipped at load
    // because it could not be read, and the commit must reach it.
    if (store.transactionDepth > 0) {
        RememberBefore(key);
        if (!existed) return;
        store.values.erase(found);
        store.unheard.push_back({std::string(key), std::nullopt});
        return;
    }
    if (existed) store.values.erase(found);
    // Also reaches a row that was skipped at load because it could not be read.
    store.database.Delete(key);
    if (existed) Notify(key, nullptr);
}

void PlayerPrefs::DeleteAll() {
    Store& store = TheStore();
    if (store.transactionDepth > 0) {
        store.before.push_back({{}, std::nullopt, true});
        for (auto& [key, value] : store.values) store.before.push_back({key, std::move(value)});
        store.values.clear();
        store.unheard.push_back({{}, std::nullopt});
        return;
    }
    store.values.clear();
    store.database.DeleteAll();
    Notify({}, nullptr);
}
