#pragma once
// Each test gets its own empty data folder, a store that starts closed and
// empty, and a record of every message the engine logs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/LogCapture.h"

class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "propwash-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dataDir = pattern;
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
    }

    void TearDown() override {
        PlayerPrefs::SetObserver({});
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    std::filesystem::path StoreFile() const { return dataDir / "prefs.sqlite3"; }

    bool Reopen() {
        PlayerPrefs::Close();
        return PlayerPrefs::Open(dataDir);
    }

    LogCapture log;
    std::filesystem::path dataDir;
    std::vector<std::string>& errors = log.errors;
    std::vector<std::string>& warnings = log.warnings;
    std::vector<std::string>& infos = log.infos;
};
