// stb's decoder and encoder, compiled here for PNG alone: the page ships no other image format.
#include "engine/backend/web/ImageCodec.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace engine {

namespace {
// Receives each piece of the PNG as stb produces it; `context` is the output string given to
// stbi_write_png_to_func, so pieces join in call order.
void append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}
}  // namespace

bool ImageCodec::decodePng(const std::string& bytes, std::vector<std::uint8_t>& rgba, int& width,
                           int& height) {
    int channels = 0;
    // The final 4 makes stb expand every image to RGBA, so the buffer size below never depends on
    // `channels`, the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!pixels) return false;
    // Widened before multiplying; a 2 by 3 image copies 24 bytes.
    rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return true;
}

bool ImageCodec::encodePng(const std::uint8_t* rgb, int width, int height, std::string& out) {
    out.clear();
    // Rows are packed, so the stride is three bytes per pixel: 300 for a width of 100.
    return width > 0 && height > 0 && stbi_write_png_to_func(append, &out, width, height, 3, rgb, width * 3);
}

}  // namespace engine
