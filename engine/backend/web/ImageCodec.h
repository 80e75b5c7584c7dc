// PNG in and out for the web backend: decoded into RGBA rows for textures, encoded from a captured frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ImageCodec {
  public:
    /** Decodes PNG bytes into RGBA rows; false when they are no PNG. */
    static bool decodePng(const std::string& bytes, std::vector<std::uint8_t>& rgba, int& width, int& height);
    /** Encodes RGB rows (top row first) as PNG bytes; false when it cannot. */
    static bool encodePng(const std::uint8_t* rgb, int width, int height, std::string& out);
};

}  // namespace engine
