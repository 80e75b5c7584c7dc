// Shared helpers for the backend tests: an uploader that records calls, a scratch folder and SDL mouse
// events.
#pragma once

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/text/AtlasUploader.h"

namespace engine::testing {

/** Hands out handles 100, 101, ... and keeps a copy of every upload. */
class RecordingUploader : public AtlasUploader {
  public:
    struct Upload {
        TextureHandle texture;
        int x, y, width, height, pitch;
        std::vector<std::uint8_t> rgba;  // the rectangle's pixels, rows packed
    };

    TextureHandle createTexture(int, int) override { return _next++; }
    void updateTexture(TextureHandle texture, const std::uint8_t* rgba, int x, int y, int width, int height,
                       int pitch) override {
        Upload upload{texture, x, y, width, height, pitch, {}};
        for (int row = 0; row < height; ++row) {
            const std::uint8_t* line = rgba + static_cast<std::size_t>(row) * pitch;
            upload.rgba.insert(upload.rgba.end(), line, line + width * 4);
        }
        uploads.push_back(std::move(upload));
    }

    std::vector<Upload> uploads;

  private:
    TextureHandle _next = 100;
};

/** A fresh folder under the system's temporary folder, removed with its contents at the end. */
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zantic-backend-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /** Path of `name` inside the folder. */
    std::string file(const std::string& name) const { return _path + "/" + name; }
    const std::string& path() const { return _path; }

  private:
    std::string _path;
};

/** An SDL mouse event at window point (x, y); `button` counts for presses and releases only. */
inline SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = button;
    }
    return e;
}

inline std::string assetRoot() {
    return std::string(ZANTIC_SOURCE_DIR) + "/assets";
}

}  // namespace engine::testing
