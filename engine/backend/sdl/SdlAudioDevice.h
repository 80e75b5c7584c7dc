// Music and effects on an SDL audio device through our own mixer; without a sound device it stays silent
// and says so once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/AudioMixer.h"
#include "engine/backend/sdl/SoundLibrary.h"

namespace engine {

class SdlAudioDevice : public AudioDevice {
  public:
    /** Mixer channels shared by all effects. */
    static constexpr int kChannelCount = AudioMixer::kChannelCount;

    /** Opens the default device (44.1 kHz stereo); on failure every call does nothing. */
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    /** Whether a device was opened. */
    bool isOpen() const { return _device != 0; }
    /** The process ends soon after: on destruction the device is only silenced, and it and SDL's sound
        part are left for the system to close, since closing waits for the sound thread to finish a few
        buffers (and a sound driver's device watcher to wake). */
    void leaveOpenAtExit() { _leaveOpen = true; }

    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() override;
    /** The mixer channel playing it, or -1. Pitch is ignored: the mixer does not resample per channel. */
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void resumeAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

  private:
    static void fill(void* self, std::uint8_t* stream, int length);
    /** The sound to play, null when it cannot play (failed files are reported once). */
    const SoundLibrary::Sound* playable(const std::string& path);
    void lock();
    void unlock();

    std::uint32_t _device = 0;
    bool _audioSubsystem = false;
    bool _leaveOpen = false;
    SoundLibrary _sounds;
    AudioMixer _mixer;
    std::string _currentMusic;
    std::vector<std::string> _reportedFailures;
    float _effectsVolume = 1.0f;
    std::vector<float> _channelGains = std::vector<float>(kChannelCount, 1.0f);
};

}  // namespace engine
