// What the fuzz targets share: the libFuzzer entry point and a private folder for the files they read.
#pragma once

#include <unistd.h>

#include <algorithm>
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

/** Most bytes an input expands to. */
constexpr std::size_t kMaxExpandedSize = std::size_t{512} << 10;

/** The input with its repeat marks expanded: "\xF5\xF5", a count in three bytes (big-endian), a length in
    one byte and that many bytes stand for those bytes repeated count times (up to kMaxExpandedSize in
    all). A file a few megabytes deep in nesting is what crashes a recursive parser, and the inputs'
    64 KiB cap could never reach it: a seed writes it in a few bytes, and mutations vary the count and
    the unit. */
inline std::string expandRepeats(const std::uint8_t* data, std::size_t size) {
    std::string out;
    std::size_t at = 0;
    while (at < size && out.size() < kMaxExpandedSize) {
        if (at + 6 <= size && data[at] == 0xF5 && data[at + 1] == 0xF5) {
            const std::size_t count =
                (std::size_t{data[at + 2]} << 16) | (std::size_t{data[at + 3]} << 8) | data[at + 4];
            const std::size_t length = std::min<std::size_t>(data[at + 5], size - at - 6);
            const std::string unit(reinterpret_cast<const char*>(data + at + 6), length);
            for (std::size_t i = 0; i < count && !unit.empty() && out.size() < kMaxExpandedSize; ++i)
                out += unit;
            at += 6 + length;
        } else {
            out.push_back(static_cast<char>(data[at++]));
        }
    }
    if (out.size() > kMaxExpandedSize) out.resize(kMaxExpandedSize);
    return out;
}

/** Empties the private folder and writes `size` bytes of `data`, repeat marks expanded, to `name` in
    it; returns its path. */
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string& folder = privateFolder();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
    const std::string path = folder + name;
    const std::string bytes = expandRepeats(data, size);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    engine::clearLog();
    return path;
}

}  // namespace fuzz
