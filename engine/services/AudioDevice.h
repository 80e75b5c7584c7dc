// The platform's sound output as the audio engine sees it.
#pragma once

#include <string>

namespace engine {

/** Background music and sound effects by file path. */
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual void preloadMusic(const std::string& path) = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic(bool releaseData) = 0;
    virtual bool isMusicPlaying() = 0;
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setMusicVolume(float volume) = 0;    // 0 to 1
    virtual void setEffectsVolume(float volume) = 0;  // 0 to 1
};

}  // namespace engine
