/*
 * Gives each test a data folder of its own by pointing DataFolder at a new temporary directory
 * before the test and deleting it afterwards. The override, the log and the preferences are shared
 * by the whole process, so they are reset as well.
 */
#pragma once
// A fresh, empty data folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/PreferenceStore.h"

namespace engine {

class TempDataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "carpark-test-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in this buffer, so root may be copied from
        // it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        DataFolder::SetOverride(root);
        Log::SetEcho(false);
        Log::Clear();
    }
    void TearDown() override {
        DataFolder::SetOverride("");
        // Runs once the override is gone, so that values from this test's folder are not carried
        // into the next test.
        PreferenceStore::Reload();
        std::filesystem::remove_all(root);
    }
    std::string In(const std::string& name) const { return root + "/" + name; }

    std::string root;
};

}  // namespace engine
