// Shared test helpers: a fresh writable folder per test, file helpers and scoped environment values.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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

/** An XML property list whose root dictionary holds `members`. */
inline std::string plistXml(const std::string& members) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + members + "</dict></plist>";
}

/** `value` inside `levels` arrays, in XML. */
inline std::string nestedInArrays(int levels, const std::string& value = "<true/>") {
    std::string xml;
    for (int i = 0; i < levels; ++i) xml += "<array>";
    xml += value;
    for (int i = 0; i < levels; ++i) xml += "</array>";
    return xml;
}

inline std::string bytesOf(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) bytes.push_back(static_cast<char>(value));
    return bytes;
}

/** A binary property list of the given objects (object 0 on top): each object is its marker and bytes,
    such as bytesOf({0xD1, 1, 2}) for a dictionary of key 1 and value 2, its references `refSize` bytes
    wide. Offsets take two bytes once the objects pass 255. */
inline std::string binaryList(const std::vector<std::string>& objects, int refSize = 1) {
    std::string bytes = "bplist00";
    std::vector<std::size_t> offsets;
    for (const std::string& object : objects) {
        offsets.push_back(bytes.size());
        bytes += object;
    }
    const int offsetSize = bytes.size() > 255 ? 2 : 1;
    // 64 bits wide whatever size_t is: the trailer's offset takes eight bytes.
    const std::uint64_t tableOffset = bytes.size();
    const std::uint64_t count = objects.size();
    for (const std::size_t offset : offsets) {
        if (offsetSize == 2) bytes.push_back(static_cast<char>(offset >> 8));
        bytes.push_back(static_cast<char>(offset & 0xFF));
    }
    std::string trailer(32, '\0');
    trailer[6] = static_cast<char>(offsetSize);
    trailer[7] = static_cast<char>(refSize);
    for (int i = 0; i < 8; ++i) {
        trailer[15 - i] = static_cast<char>((count >> (8 * i)) & 0xFF);
        trailer[31 - i] = static_cast<char>((tableOffset >> (8 * i)) & 0xFF);
    }
    return bytes + trailer;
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
