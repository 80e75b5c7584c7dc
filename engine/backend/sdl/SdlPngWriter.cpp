// The encoder writes into a growing string, so no half-written PNG ever exists.
#include "engine/backend/sdl/SdlPngWriter.h"

#include <stb_image_write.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {
// `context` is the caller's string; appending keeps the result right however many chunks the
// encoder delivers.
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}
}  // namespace

bool SdlPngWriter::writeRgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
    std::string bytes;
    // Sizes are tested first, so the encoder never gets an empty image. Rows have no padding: 640
    // pixels make a stride of 1920 bytes.
    if (width <= 0 || height <= 0 ||
        !stbi_write_png_to_func(append, &bytes, width, height, 3, rgb, width * 3)) {
        logError("cannot encode %s as PNG", path.c_str());
        return false;
    }
    // Reached only after encoding succeeded, so a failed encode leaves any file at `path`
    // untouched.
    return FileUtils::getInstance().writeFileAtomically(path, bytes);
}

}  // namespace engine
