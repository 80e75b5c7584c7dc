// Shared test helpers: a fresh writable folder per test, file helpers and scoped environment values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"

namespace engine::testing {

/** The bytes of a regular file; empty for anything else. */
inline std::string readText(const std::string& path) {
    if (!std::filesystem::is_regular_file(path)) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

/** Names of the entries of a folder, sorted. */
inline std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/** Sets (or unsets, with null) an environment variable for the scope. */
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (_old) {
            ::setenv(_name.c_str(), _old->c_str(), 1);
        } else {
            ::unsetenv(_name.c_str());
        }
    }

  private:
    std::string _name;
    std::optional<std::string> _old;
};

/** Each test gets its own empty writable folder, a clean log and fresh service singletons. */
class ServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zantic-services-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _folder = pattern + "/";
        FileUtils::getInstance().setWritablePath(_folder);
        SettingsStore::getInstance().resetForTests();
        AudioEngine::getInstance().resetForTests();
        setLogEcho(false);
        clearLog();
    }

    void TearDown() override {
        SettingsStore::getInstance().resetForTests();
        AudioEngine::getInstance().resetForTests();
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }

    /** Path of `name` inside this test's folder. */
    std::string pathOf(const std::string& name) const { return _folder + name; }

    std::string _folder;
};

}  // namespace engine::testing
