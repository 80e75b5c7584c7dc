// The null-backend fixture of the automation tests, with a private writable folder and clean records.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/automation/StateDump.h"
#include "engine/base/Log.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine::testing {

// Adds to the null backend a temporary folder that serves as the writable path, and resets
// settings, audio, dump sections and log, so that a test reads only files and records it produced
// itself.
class AutomationTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        _folder = std::filesystem::temp_directory_path() /
                  ("zantic-automation-" + std::to_string(::getpid()) + "-" + info->name());
        // A folder left by an earlier process with the same id would otherwise let old files pass
        // for new ones.
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        FileUtils::getInstance().setWritablePath(_folder.string());
        SettingsStore::getInstance().resetForTests();
        AudioEngine::getInstance().resetForTests();
        automation::clearDumpSections();
        // Comes last so that lines logged during the set-up are gone as well.
        clearLog();
    }
    void TearDown() override {
        automation::clearDumpSections();
        AudioEngine::getInstance().resetForTests();
        SettingsStore::getInstance().resetForTests();
        BackendTest::TearDown();
        // The folder goes only after everything that may use the writable path has been reset.
        std::filesystem::remove_all(_folder);
    }

    std::string pathOf(const std::string& name) const { return (_folder / name).string(); }

    // The expectation on the file does not stop the test. Exceptions are turned off for the parse,
    // so bad or empty text gives a discarded value instead of a throw. The ordered type keeps the
    // keys as written, which lets tests compare dump() text.
    nlohmann::ordered_json readJson(const std::string& name) const {
        std::ifstream in(pathOf(name));
        EXPECT_TRUE(in.good()) << "missing " << name;
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::ordered_json::parse(text.str(), nullptr, false);
    }

    std::filesystem::path _folder;
};

}  // namespace engine::testing
