// Encodes pixels as PNG in memory and replaces the file in one step.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class SdlPngWriter {
  public:
    /** Writes width × height packed RGB pixels to `path` through a temporary file and a rename; false
        (logged) when encoding or writing fails. */
    static bool writeRgb(const std::string& path, const std::uint8_t* rgb, int width, int height);
};

}  // namespace engine
