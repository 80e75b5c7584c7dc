// Decoded sounds are cached per file; a file that fails to load is reported once and then skipped.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/StderrCapture.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * AudioMixer::kMaxVolume));
}

// The same buffers on every driver: the sound thread wakes once a buffer, and the dummy driver stands in
// for a real device wherever there is none (headless runs, measurements), so it should wake as often as
// one. Quitting leaves the device open, so no buffer is waited for then.
constexpr Uint16 kBufferFrames = 1024;
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    StderrCapture capture;
    _audioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!_audioSubsystem) {
        capture.finish("SDL audio");
        logWarning("no sound: audio could not start (%s); running silently", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{};
    want.freq = SoundLibrary::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioDevice::fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    capture.finish("SDL audio");
    if (_device == 0) {
        logWarning("no sound: no audio device (%s); running silently", SDL_GetError());
        return;
    }
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_leaveOpen) {
        // Paused, the device no longer calls the mixer, which goes with this object.
        if (_device != 0) SDL_PauseAudioDevice(_device, 1);
        return;
    }
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::fill(void* self, std::uint8_t* stream, int length) {
    static_cast<SdlAudioDevice*>(self)->_mixer.mix(reinterpret_cast<std::int16_t*>(stream), length / 4);
}

void SdlAudioDevice::lock() {
    SDL_LockAudioDevice(_device);
}

void SdlAudioDevice::unlock() {
    SDL_UnlockAudioDevice(_device);
}

const SoundLibrary::Sound* SdlAudioDevice::playable(const std::string& path) {
    const SoundLibrary::Sound* sound = _sounds.get(path);
    if (sound && sound->hasFailed()) {
        if (std::find(_reportedFailures.begin(), _reportedFailures.end(), path) == _reportedFailures.end()) {
            _reportedFailures.push_back(path);
            logError("cannot load sound %s: it holds no MP3 sound", path.c_str());
        }
        return nullptr;
    }
    return sound;
}

void SdlAudioDevice::preloadMusic(const std::string& path) {
    if (isOpen()) _sounds.get(path);
}

void SdlAudioDevice::preloadEffect(const std::string& path) {
    if (isOpen()) _sounds.get(path);
}

void SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!isOpen()) return;
    const SoundLibrary::Sound* sound = playable(path);
    if (!sound) return;
    lock();
    _mixer.startMusic(sound, loop);
    unlock();
    _currentMusic = path;
}

void SdlAudioDevice::stopMusic(bool releaseData) {
    if (!isOpen()) return;
    lock();
    _mixer.stopMusic();
    if (releaseData && !_currentMusic.empty()) {
        _sounds.release(_currentMusic);
        _currentMusic.clear();
        // Under the lock, so the audio thread cannot be reading what goes.
        _sounds.freeReleased([this](const SoundLibrary::Sound* sound) { return _mixer.uses(sound); });
    }
    unlock();
}

bool SdlAudioDevice::isMusicPlaying() {
    if (!isOpen()) return false;
    lock();
    const bool playing = _mixer.isMusicPlaying();
    unlock();
    return playing;
}

int SdlAudioDevice::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    if (!isOpen()) return -1;
    const SoundLibrary::Sound* sound = playable(path);
    if (!sound) return -1;
    const float p = std::clamp(pan, -1.0f, 1.0f);
    const int left = static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    const int right = static_cast<int>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    lock();
    const int channel = _mixer.play(sound, loop, mixerVolume(gain * _effectsVolume), left, right);
    unlock();
    if (channel >= 0) _channelGains[static_cast<std::size_t>(channel)] = std::max(gain, 0.0f);
    return channel;  // -1: every channel busy, the effect is dropped
}

void SdlAudioDevice::resumeAllEffects() {
    // Nothing pauses a channel: effects play on while the game is in the background.
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (!isOpen()) return;
    lock();
    _mixer.setMusicVolume(mixerVolume(volume));
    unlock();
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!isOpen()) return;
    // Effects already playing follow the new volume, each keeping its own gain.
    lock();
    for (int channel = 0; channel < kChannelCount; ++channel) {
        _mixer.setVolume(channel,
                         mixerVolume(_channelGains[static_cast<std::size_t>(channel)] * _effectsVolume));
    }
    unlock();
}

}  // namespace engine
