// Resolves asset names, forwards to the audio device when there is one, and records every call.
#include "engine/services/AudioEngine.h"

#include <utility>

#include "engine/services/FileUtils.h"

namespace engine {

namespace {

// NaN counts as silence, so a bad computation can never blast full volume.
float clampVolume(float volume) {
    // Negated because every comparison with NaN is false: a plain `volume <= 0` test would let NaN
    // through to the next line.
    if (!(volume > 0.0f)) return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

std::string resolve(const std::string& file) {
    return FileUtils::getInstance().fullPathForAsset(file);
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

void AudioEngine::setDevice(AudioDevice* device) {
    _device = device;
    if (_device == nullptr) return;
    // Volumes are stored even while there is no device, so levels chosen earlier take effect on
    // one attached later.
    _device->setMusicVolume(_musicVolume);
    _device->setEffectsVolume(_effectsVolume);
}

void AudioEngine::setTickSource(std::function<std::uint64_t()> tickSource) {
    _tickSource = std::move(tickSource);
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    // Recorded before the device is looked at and under the name as given, so the record is the
    // same with or without sound; only the device sees the resolved path.
    _preloads.push_back({AudioPreload::Kind::Music, file});
    if (_device) _device->preloadMusic(resolve(file));
}

void AudioEngine::preloadEffect(const std::string& file) {
    _preloads.push_back({AudioPreload::Kind::Effect, file});
    if (_device) _device->preloadEffect(resolve(file));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    _music = {file, true, loop};
    if (_device) _device->playMusic(resolve(file), loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    // Only the flag changes, so the file and loop setting of the last music can still be read.
    _music.playing = false;
    if (_device) _device->stopMusic(releaseData);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return _device ? _device->isMusicPlaying() : _music.playing;
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // The tick is taken before anything plays. Calling an empty std::function would throw, hence
    // the test.
    std::uint64_t tick = _tickSource ? _tickSource() : 0;
    // A long game plays an effect per brick hit: keep the newest plays only, like the log.
    _effectRecord.add({tick, file, loop, pitch, pan, gain});
    if (!_device) return kNoEffect;
    return _device->playEffect(resolve(file), loop, pitch, pan, gain);
}

void AudioEngine::resumeAllEffects() {
    if (_device) _device->resumeAllEffects();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The clamped value is both kept and forwarded, so the getter and the device agree: 1.5
    // becomes 1 for both.
    _musicVolume = clampVolume(volume);
    if (_device) _device->setMusicVolume(_musicVolume);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    if (_device) _device->setEffectsVolume(_effectsVolume);
}

void AudioEngine::resetForTests() {
    // The device is dropped without a call to it, so the volumes restored below reach only a
    // device set afterwards.
    _device = nullptr;
    _tickSource = nullptr;
    _effectRecord.clear();
    _preloads.clear();
    _music = {};
    _musicVolume = 1.0f;
    _effectsVolume = 1.0f;
}

}  // namespace engine
