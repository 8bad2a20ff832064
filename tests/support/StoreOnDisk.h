#pragma once
// PlayerPrefs on a real store file in a scratch folder, for tests of which
// writes reach the disk together. The entries already in memory move into the
// file. SnapshotWhenTold reads the file through a connection of its own at the
// moment a change of one key is first told, which is after its commit: what a
// process killed right then would leave behind.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"

class StoreOnDisk {
public:
    StoreOnDisk() {
        std::string pattern = (std::filesystem::temp_directory_path() / "propwash-store-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        EXPECT_FALSE(dir_.empty());
        const auto entries = PlayerPrefs::Entries();
        EXPECT_TRUE(PlayerPrefs::Open(dir_));
        PlayerPrefs::Transaction([&] {
            for (const auto& [key, value] : entries) {
                if (const auto* i = std::get_if<int32_t>(&value.value)) PlayerPrefs::SetInt(key, *i);
                else if (const auto* f = std::get_if<float>(&value.value)) PlayerPrefs::SetFloat(key, *f);
                else PlayerPrefs::SetString(key, std::get<std::string>(value.value));
            }
        });
    }
    ~StoreOnDisk() {
        PlayerPrefs::SetObserver({});
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    StoreOnDisk(const StoreOnDisk&) = delete;
    StoreOnDisk& operator=(const StoreOnDisk&) = delete;

    // When a change of `key` is first told: "KEY=VALUE ..." of `keys` as the
    // file holds them, in key order (a float as its stored bits).
    void SnapshotWhenTold(std::string key, std::vector<std::string> keys) {
        PlayerPrefs::SetObserver([this, key = std::move(key), keys = std::move(keys)](std::string_view changed,
                                                                                     const PrefValue*) {
            if (changed == key && !taken_) {
                taken_ = true;
                snapshot_ = Read(keys);
            }
        });
    }
    const std::string& snapshot() const { return snapshot_; }

private:
    std::string Read(const std::vector<std::string>& keys) const {
        sqlite3* db = nullptr;
        std::string result = "(unreadable)";
        if (sqlite3_open_v2((dir_ / "prefs.sqlite3").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            std::string list;
            for (const std::string& k : keys) list += (list.empty() ? "'" : ",'") + k + "'";
            const std::string sql = "SELECT key || '=' || value FROM prefs WHERE key IN (" + list + ") ORDER BY key";
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
                result.clear();
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    if (!result.empty()) result += ' ';
                    result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return result;
    }

    std::filesystem::path dir_;
    bool taken_ = false;
    std::string snapshot_ = "(never told)";
};
