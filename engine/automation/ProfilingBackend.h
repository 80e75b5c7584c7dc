// A backend wrapper that charges the time of window, texture, font, sound and frame calls to the
// start-up profile, and forwards every call unchanged.
#pragma once

#include <map>
#include <memory>

#include "engine/backend/Backend.h"

namespace engine::automation {

// The font and sound interfaces are inherited privately, so outside code reaches them only through
// getFonts() and getAudio(), which return this same object under another type.
class ProfilingBackend : public Backend, private FontProvider, private AudioDevice {
  public:
    /** Wraps `inner` (not owned), which must outlive this object. */
    explicit ProfilingBackend(Backend& inner);
    ~ProfilingBackend() override;

    bool openWindow(const std::string& title, int pixelWidth, int pixelHeight) override;
    Size getFramePixelSize() const override { return _inner.getFramePixelSize(); }
    bool pollEvent(InputEvent& event) override { return _inner.pollEvent(event); }
    TextureHandle loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) override;
    // Texture handles come straight from the inner backend, so they can be passed back to it
    // without any translation.
    void destroyTexture(TextureHandle texture) override { _inner.destroyTexture(texture); }
    void prepareTextureRegions(TextureHandle texture, const std::vector<Rect>& regions, float texelsPerUnit,
                               float pixelsPerUnit) override {
        _inner.prepareTextureRegions(texture, regions, texelsPerUnit, pixelsPerUnit);
    }
    FontProvider& getFonts() override { return *this; }
    AudioDevice& getAudio() override;
    void present(const RenderList& list, const AffineTransform& designToPixels) override;
    bool capturePng(const std::string& path) override { return _inner.capturePng(path); }
    // The clock and the sleep are the inner backend's own, so wrapping does not change how time
    // passes for the caller.
    double getSeconds() const override { return _inner.getSeconds(); }
    void sleepSeconds(double seconds) override { _inner.sleepSeconds(seconds); }
    bool isRealTime() const override { return _inner.isRealTime(); }
    bool setClipboardText(const std::string& text) override { return _inner.setClipboardText(text); }

  private:
    class TimedFace;

    // FontProvider
    FontFace* getTtfFace(const std::string& assetPath, int pixelSize, bool bold) override;
    FontFace* getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) override;
    FontFace* wrap(FontFace* face);

    // AudioDevice
    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void resumeAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;
    // Gives the inner device. The sound overrides must use this and not getAudio(), which returns
    // this object and would make them call themselves.
    AudioDevice& audio();

    Backend& _inner;
    // Null until the first sound call; not owned.
    AudioDevice* _audio = nullptr;
    // Keyed by the inner face's address. The wrappers are owned here, so the face pointers handed
    // out are valid only as long as this backend lives.
    std::map<FontFace*, std::unique_ptr<TimedFace>> _faces;
};

}  // namespace engine::automation
