// Decoded data is cached per file; a file that fails to load is reported once and then skipped.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    _audioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!_audioSubsystem) {
        log("no sound: audio could not start (%s); running silently", SDL_GetError());
        return;
    }
    _mixerFormats = Mix_Init(MIX_INIT_MP3);
    if ((_mixerFormats & MIX_INIT_MP3) == 0) logError("MP3 decoding unavailable: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("no sound: no audio device (%s); running silently", Mix_GetError());
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannelCount);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (_open) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : _effects) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [path, track] : _music) {
        if (track) Mix_FreeMusic(track);
    }
    if (_open) Mix_CloseAudio();
    if (_mixerFormats) Mix_Quit();
    if (_audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

_Mix_Music* SdlAudioDevice::music(const std::string& path) {
    auto it = _music.find(path);
    if (it != _music.end()) return it->second;
    Mix_Music* track = Mix_LoadMUS(path.c_str());
    if (!track) logError("cannot load music %s: %s", path.c_str(), Mix_GetError());
    _music.emplace(path, track);
    return track;
}

Mix_Chunk* SdlAudioDevice::effect(const std::string& path) {
    auto it = _effects.find(path);
    if (it != _effects.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) logError("cannot load sound %s: %s", path.c_str(), Mix_GetError());
    _effects.emplace(path, chunk);
    return chunk;
}

void SdlAudioDevice::preloadMusic(const std::string& path) {
    if (_open) music(path);
}

void SdlAudioDevice::preloadEffect(const std::string& path) {
    if (_open) effect(path);
}

void SdlAudioDevice::playMusic(const std::string& path, bool loop) {
    if (!_open) return;
    Mix_Music* track = music(path);
    if (!track) return;
    if (Mix_PlayMusic(track, loop ? -1 : 0) != 0) {
        logError("cannot play music %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    _currentMusic = path;
}

void SdlAudioDevice::stopMusic(bool releaseData) {
    if (!_open) return;
    Mix_HaltMusic();
    if (!releaseData || _currentMusic.empty()) return;
    auto it = _music.find(_currentMusic);
    if (it != _music.end()) {
        if (it->second) Mix_FreeMusic(it->second);
        _music.erase(it);
    }
    _currentMusic.clear();
}

bool SdlAudioDevice::isMusicPlaying() {
    return _open && Mix_PlayingMusic() != 0;
}

int SdlAudioDevice::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    if (!_open) return -1;
    Mix_Chunk* chunk = effect(path);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return -1;  // every channel busy: the effect is dropped
    const float p = std::clamp(pan, -1.0f, 1.0f);
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p))),
                   static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p))));
    if (channel < kChannelCount) _channelGains[channel] = std::max(gain, 0.0f);
    Mix_Volume(channel, mixerVolume(gain * _effectsVolume));
    return channel;
}

void SdlAudioDevice::resumeAllEffects() {
    if (_open) Mix_Resume(-1);
}

void SdlAudioDevice::setMusicVolume(float volume) {
    if (_open) Mix_VolumeMusic(mixerVolume(volume));
}

void SdlAudioDevice::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (!_open) return;
    // Effects already playing follow the new volume, each keeping its own gain.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        Mix_Volume(channel, mixerVolume(_channelGains[channel] * _effectsVolume));
    }
}

}  // namespace engine
