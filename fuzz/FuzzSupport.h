// What the fuzz targets share: the libFuzzer entry point and a private folder for the files they read.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

/** A folder of its own under the system's temporary folder, made the writable folder, removed at exit;
    the log is kept quiet so that millions of runs do not flood the terminal. */
inline const std::string& privateFolder() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zantic-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        engine::setLogEcho(false);
        engine::FileUtils::getInstance().setWritablePath(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(engine::FileUtils::getInstance().getWritablePath(), ignored);
        });
        return pattern + "/";
    }();
    return folder;
}

/** Empties the private folder and writes `size` bytes of `data` to `name` in it; returns its path. */
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string& folder = privateFolder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::string path = folder + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::clearLog();
    return path;
}

}  // namespace fuzz
