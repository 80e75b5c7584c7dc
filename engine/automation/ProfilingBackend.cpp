/*
 * Times selected backend calls by opening a scope for one part of the start-up profile and then
 * forwarding to the inner backend. Fonts and sound are reached through this object as well: font
 * lookups return timed wrappers around the inner faces, and sound calls go to the inner device,
 * which is fetched on first use. Calls without a scope of their own are forwarded untimed.
 */
#include "engine/automation/ProfilingBackend.h"

#include "engine/automation/StartupProfile.h"

namespace engine::automation {

using Part = StartupProfile::Part;
using Scope = StartupProfile::Scope;

// Glyphs are rasterised lazily, inside label layouts and frames: their time belongs to the fonts.
class ProfilingBackend::TimedFace : public FontFace {
  public:
    // Holds a reference only, so the inner face must outlive this wrapper.
    explicit TimedFace(FontFace& inner) : _inner(inner) {}
    float getAscent() const override { return _inner.getAscent(); }
    float getDescent() const override { return _inner.getDescent(); }
    float getLineHeight() const override { return _inner.getLineHeight(); }
    bool getGlyph(char32_t codepoint, Glyph& out) override {
        Scope scope(Part::Fonts);
        return _inner.getGlyph(codepoint, out);
    }
    bool getAdvance(char32_t codepoint, float& advance) override {
        Scope scope(Part::Fonts);
        return _inner.getAdvance(codepoint, advance);
    }

  private:
    FontFace& _inner;
};

ProfilingBackend::ProfilingBackend(Backend& inner) : _inner(inner) {}

// Defined here because destroying the map of faces needs the complete TimedFace, which the header
// only declares.
ProfilingBackend::~ProfilingBackend() = default;

bool ProfilingBackend::openWindow(const std::string& title, int pixelWidth, int pixelHeight) {
    Scope scope(Part::Window);
    return _inner.openWindow(title, pixelWidth, pixelHeight);
}

TextureHandle ProfilingBackend::loadTexture(const std::string& path, int& pixelWidth, int& pixelHeight) {
    Scope scope(Part::Textures);
    return _inner.loadTexture(path, pixelWidth, pixelHeight);
}

AudioDevice& ProfilingBackend::getAudio() {
    // Handing out the wrapper does not touch the inner device, so merely asking for audio does not
    // open it.
    return *this;
}

AudioDevice& ProfilingBackend::audio() {
    // The inner backend may open its sound device on first use: that opening is sound time.
    if (!_audio) {
        Scope scope(Part::Audio);
        // The pointer is kept, so later calls skip both the lookup and this scope.
        _audio = &_inner.getAudio();
    }
    return *_audio;
}

void ProfilingBackend::present(const RenderList& list, const AffineTransform& designToPixels) {
    Scope scope(Part::Frame);
    _inner.present(list, designToPixels);
}

FontFace* ProfilingBackend::wrap(FontFace* face) {
    // A face that could not be provided stays null, so callers can still test for it.
    if (!face) return nullptr;
    // One wrapper exists per inner face: a repeated request finds the filled slot and returns the
    // same pointer, while a new face gets an empty slot that is filled below.
    auto& timed = _faces[face];
    if (!timed) timed = std::make_unique<TimedFace>(*face);
    return timed.get();
}

FontFace* ProfilingBackend::getTtfFace(const std::string& assetPath, int pixelSize, bool bold) {
    Scope scope(Part::Fonts);
    return wrap(_inner.getFonts().getTtfFace(assetPath, pixelSize, bold));
}

FontFace* ProfilingBackend::getSystemFace(const std::string& familyOrFile, int pixelSize, bool bold) {
    Scope scope(Part::Fonts);
    return wrap(_inner.getFonts().getSystemFace(familyOrFile, pixelSize, bold));
}

void ProfilingBackend::preloadMusic(const std::string& path) {
    Scope scope(Part::Audio);
    audio().preloadMusic(path);
}

void ProfilingBackend::preloadEffect(const std::string& path) {
    Scope scope(Part::Audio);
    audio().preloadEffect(path);
}

void ProfilingBackend::playMusic(const std::string& path, bool loop) {
    Scope scope(Part::Audio);
    audio().playMusic(path, loop);
}

void ProfilingBackend::stopMusic(bool releaseData) {
    // Has no scope of its own; only a first fetch of the device inside audio() would be charged to
    // sound.
    audio().stopMusic(releaseData);
}

bool ProfilingBackend::isMusicPlaying() {
    return audio().isMusicPlaying();
}

int ProfilingBackend::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    Scope scope(Part::Audio);
    return audio().playEffect(path, loop, pitch, pan, gain);
}

void ProfilingBackend::resumeAllEffects() {
    audio().resumeAllEffects();
}

void ProfilingBackend::setMusicVolume(float volume) {
    audio().setMusicVolume(volume);
}

void ProfilingBackend::setEffectsVolume(float volume) {
    audio().setEffectsVolume(volume);
}

}  // namespace engine::automation
