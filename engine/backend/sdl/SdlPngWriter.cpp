// The encoder writes into a growing string through a custom stream, so no half-written PNG ever exists.
#include "engine/backend/sdl/SdlPngWriter.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"

namespace engine {

namespace {

struct MemorySink {
    std::string bytes;
    std::size_t position = 0;
};

MemorySink& sinkOf(SDL_RWops* context) {
    return *static_cast<MemorySink*>(context->hidden.unknown.data1);
}

Sint64 sinkSize(SDL_RWops* context) {
    return static_cast<Sint64>(sinkOf(context).bytes.size());
}

Sint64 sinkSeek(SDL_RWops* context, Sint64 offset, int whence) {
    MemorySink& sink = sinkOf(context);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) base = static_cast<Sint64>(sink.position);
    if (whence == RW_SEEK_END) base = static_cast<Sint64>(sink.bytes.size());
    const Sint64 target = base + offset;
    if (target < 0) return -1;
    sink.position = static_cast<std::size_t>(target);
    return target;
}

size_t sinkRead(SDL_RWops* context, void* out, size_t size, size_t count) {
    MemorySink& sink = sinkOf(context);
    if (size == 0 || sink.position >= sink.bytes.size()) return 0;
    const size_t whole = std::min(count, (sink.bytes.size() - sink.position) / size);
    std::memcpy(out, sink.bytes.data() + sink.position, whole * size);
    sink.position += whole * size;
    return whole;
}

size_t sinkWrite(SDL_RWops* context, const void* data, size_t size, size_t count) {
    MemorySink& sink = sinkOf(context);
    const size_t length = size * count;
    if (sink.position + length > sink.bytes.size()) sink.bytes.resize(sink.position + length);
    std::memcpy(sink.bytes.data() + sink.position, data, length);
    sink.position += length;
    return count;
}

int sinkClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

}  // namespace

bool SdlPngWriter::writeRgb(const std::string& path, const std::uint8_t* rgb, int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgb), width, height,
                                                              24, width * 3, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        logError("cannot capture %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    MemorySink sink;
    SDL_RWops* stream = SDL_AllocRW();
    bool encoded = false;
    if (stream) {
        stream->size = sinkSize;
        stream->seek = sinkSeek;
        stream->read = sinkRead;
        stream->write = sinkWrite;
        stream->close = sinkClose;
        stream->type = SDL_RWOPS_UNKNOWN;
        stream->hidden.unknown.data1 = &sink;
        encoded = IMG_SavePNG_RW(surface, stream, 1) == 0;
    }
    SDL_FreeSurface(surface);
    if (!encoded) {
        logError("cannot encode %s as PNG: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return FileUtils::getInstance().writeFileAtomically(path, sink.bytes);
}

}  // namespace engine
