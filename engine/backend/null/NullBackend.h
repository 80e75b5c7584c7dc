// The headless backend for unit tests: no window, no sound, real font metrics, frames only counted.
#pragma once

#include <cstdint>
#include <deque>
#include <set>

#include "engine/backend/Backend.h"
#include "engine/backend/null/NullAudioDevice.h"
#include "engine/backend/text/AtlasUploader.h"
#include "engine/backend/text/TtfFontProvider.h"

namespace engine {

class NullBackend : public Backend, private AtlasUploader {
  public:
    /** A frame of `framePixels` until a window of another size is opened. */
    explicit NullBackend(const Size& framePixels = Size(480, 720));
    ~NullBackend() override;

    /** Takes the requested size as the frame size; succeeds unless told to fail. */
    bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) override;
    Size getFramePixelSize() const override { return _frameSize; }
    bool pollEvent(InputEvent& event) override;

    /** Reads only the PNG header for the size; 0 (and a log line) for a missing or non-PNG file. */
    TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) override;
    void destroyTexture(TextureHandle texture) override;

    FontProvider& getFonts() override { return _fonts; }
    AudioDevice& getAudio() override { return _audio; }

    /** Counts the frame, its batches and triangles; draws nothing. */
    void present(const RenderList& list, const AffineTransform& designToPixels) override;
    /** Always false: there are no pixels. */
    bool capturePng(const std::string& path) override;

    double getSeconds() const override;
    void sleepSeconds(double) override {}
    bool isRealTime() const override { return false; }
    /** Keeps the text as the clipboard's; always succeeds. */
    bool setClipboardText(const std::string& text) override {
        _clipboard = text;
        return true;
    }
    const std::string& getClipboardText() const { return _clipboard; }

    /** Makes the next windows fail to open, as on a platform without a display. */
    void setOpenWindowFails(bool fails) { _openWindowFails = fails; }
    /** Queues an event for pollEvent, as the platform would. */
    void pushEvent(const InputEvent& event) { _events.push_back(event); }
    const std::string& getTitle() const { return _title; }
    std::uint64_t getPresentedFrameCount() const { return _frames; }
    std::size_t getLastBatchCount() const { return _lastBatches; }
    std::size_t getLastTriangleCount() const { return _lastTriangles; }
    /** Textures loaded and not yet destroyed (atlas pages not included). */
    std::size_t getLiveTextureCount() const { return _liveTextures.size(); }
    TtfFontProvider& getTtfFonts() { return _fonts; }

  private:
    TextureHandle createTexture(int width, int height) override;
    void updateTexture(TextureHandle, const std::uint8_t*, int, int, int, int, int) override {}

    Size _frameSize;
    bool _openWindowFails = false;
    std::string _title;
    std::deque<InputEvent> _events;
    TextureHandle _nextHandle = 1;
    std::set<TextureHandle> _liveTextures;
    NullAudioDevice _audio;
    TtfFontProvider _fonts;
    std::uint64_t _frames = 0;
    std::size_t _lastBatches = 0, _lastTriangles = 0;
    std::string _clipboard;
};

}  // namespace engine
