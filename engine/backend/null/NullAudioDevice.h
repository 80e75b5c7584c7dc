// An audio device that plays nothing, for runs without sound hardware.
#pragma once

#include "engine/backend/Backend.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
  public:
    void preloadMusic(const std::string&) override {}
    void preloadEffect(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic(bool) override {}
    bool isMusicPlaying() override { return false; }
    /** Always -1: no effect is ever playing. */
    int playEffect(const std::string&, bool, float, float, float) override { return -1; }
    void resumeAllEffects() override {}
    void setMusicVolume(float) override {}
    void setEffectsVolume(float) override {}
};

}  // namespace engine
