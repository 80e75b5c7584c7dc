// Music and effects through SDL2_mixer; without a sound device it stays silent and says so once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    /** Mixer channels shared by all effects. */
    static constexpr int kChannelCount = 32;

    /** Opens the default device (44.1 kHz stereo); on failure every call does nothing. */
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /** Whether a device was opened. */
    bool isOpen() const { return _open; }

    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() override;
    /** The mixer channel playing it, or -1. Pitch is ignored: the mixer cannot resample per channel. */
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void resumeAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

  private:
    _Mix_Music* music(const std::string& path);
    Mix_Chunk* effect(const std::string& path);

    bool _open = false;
    bool _audioSubsystem = false;
    int _mixerFormats = 0;
    std::map<std::string, _Mix_Music*> _music;  // null for files that failed to load
    std::map<std::string, Mix_Chunk*> _effects;
    std::string _currentMusic;
    float _effectsVolume = 1.0f;
    std::vector<float> _channelGains = std::vector<float>(kChannelCount, 1.0f);
};

}  // namespace engine
