// Texture sizes come from the PNG header alone, so tests load images without decoding them.
#include "engine/backend/null/NullBackend.h"

#include <chrono>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Each byte is widened to 32 bits before its shift, so a top byte of 0x80 or more cannot overflow
// a signed int. The bytes 00 00 01 E0 give 256 + 224 = 480.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

/** Width and height from the IHDR chunk, which a valid PNG has first, right after the signature. */
bool readPngSize(const std::string& path, int& width, int& height) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes are the signature (8), the chunk length (4), the chunk type at 12, the width at
    // 16 and the height at 20.
    unsigned char header[24];
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened or is shorter than the header fails here, before any
    // uninitialised byte is compared.
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    if (std::memcmp(header, kSignature, sizeof kSignature) != 0) return false;
    if (std::memcmp(header + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t w = bigEndian32(header + 16), h = bigEndian32(header + 20);
    // The upper bound keeps both casts to int from turning negative.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

NullBackend::NullBackend(const Size& framePixels) : _frameSize(framePixels), _fonts(*this) {}

NullBackend::~NullBackend() = default;

bool NullBackend::openWindow(const std::string& title, int pixelWidth, int pixelHeight) {
    if (_openWindowFails) return false;
    _title = title;
    // A zero or negative side leaves the previous frame size in place, though the title is already
    // taken and the call still succeeds.
    if (pixelWidth > 0 && pixelHeight > 0) {
        _frameSize = Size(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    }
    return true;
}

bool NullBackend::pollEvent(InputEvent& event) {
    if (_events.empty()) return false;
    event = _events.front();
    _events.pop_front();
    return true;
}

TextureHandle NullBackend::loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) {
    int width = 0, height = 0;
    if (!readPngSize(path, width, height)) {
        log("null backend: %s is missing or not a PNG", path.c_str());
        // The size arguments stay untouched on failure. 0 can mark it because handles count up
        // from 1.
        return 0;
    }
    pixelWidth = width;
    pixelHeight = height;
    const TextureHandle handle = _nextHandle++;
    _liveTextures.insert(handle);
    return handle;
}

void NullBackend::destroyTexture(TextureHandle texture) {
    // Erasing a handle that is not in the set, such as 0 or an atlas page's, does nothing.
    _liveTextures.erase(texture);
}

void NullBackend::present(const RenderList& list, const AffineTransform&) {
    ++_frames;
    // These two describe the latest frame only, while the frame count accumulates.
    _lastBatches = list.getBatches().size();
    _lastTriangles = list.getTriangleCount();
}

bool NullBackend::capturePng(const std::string&) {
    return false;
}

double NullBackend::getSeconds() const {
    using Clock = std::chrono::steady_clock;
    // The clock's starting point is unspecified, so only differences between two readings mean
    // something.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

TextureHandle NullBackend::createTexture(int, int) {
    // Atlas pages share the counter with loaded textures, so no handle is given out twice.
    return _nextHandle++;
}

}  // namespace engine
