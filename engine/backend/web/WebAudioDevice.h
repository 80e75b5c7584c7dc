// Sound for the web backend through Web Audio: the browser decodes the MP3s; music and effects each have
// their own gain. Phones keep the audio context suspended until the first touch; the page resumes it then.
#pragma once

#include "engine/backend/Backend.h"

namespace engine {

class WebAudioDevice : public AudioDevice {
  public:
    /** A silent device (a headless run) makes no audio context and plays nothing. */
    explicit WebAudioDevice(bool silent);
    ~WebAudioDevice() override;
    WebAudioDevice(const WebAudioDevice&) = delete;
    WebAudioDevice& operator=(const WebAudioDevice&) = delete;

    /** Starts decoding the file; a play asked for before it is decoded starts once it is (music) or is
        skipped (an effect: late, it would be out of place). */
    void preloadMusic(const std::string& path) override;
    void preloadEffect(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool releaseData) override;
    bool isMusicPlaying() override;
    /** The effect's id, or -1 when it could not start. */
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void resumeAllEffects() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

  private:
    bool _silent;
};

}  // namespace engine
