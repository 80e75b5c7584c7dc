// Mixes the effects' channels and the music into 16-bit stereo: each sound at its volume and panning,
// added and clipped. The caller keeps the audio thread out while it changes the channels.
#pragma once

#include <array>
#include <cstdint>

#include "engine/backend/sdl/SoundLibrary.h"

namespace engine {

class AudioMixer {
  public:
    static constexpr int kChannelCount = 32;
    /** The loudest volume, as the mixer counts it. */
    static constexpr int kMaxVolume = 128;

    /** Starts `sound` on the first free channel; its index, or -1 when every channel is busy. Panning is
        0–255 per side. A sound not decoded yet starts when it is. */
    int play(const SoundLibrary::Sound* sound, bool loop, int volume, int left, int right);
    void setVolume(int channel, int volume);
    void startMusic(const SoundLibrary::Sound* sound, bool loop);
    void stopMusic();
    /** Whether music is playing (or waiting for its samples); false once it ended on its own. */
    bool isMusicPlaying() const { return _music.sound != nullptr; }
    /** Whether a channel or the music still reads `sound`'s samples. */
    bool uses(const SoundLibrary::Sound* sound) const;
    void setMusicVolume(int volume) { _musicVolume = volume; }
    void stopAll();
    bool isPlaying(int channel) const {
        return _channels[static_cast<std::size_t>(channel)].sound != nullptr;
    }

    /** Fills `frames` stereo frames (2 · frames samples). */
    void mix(std::int16_t* out, int frames);

  private:
    struct Channel {
        const SoundLibrary::Sound* sound = nullptr;
        std::size_t position = 0;  // in frames
        bool loop = false;
        int volume = kMaxVolume;
        int left = 255, right = 255;
    };
    void addInto(Channel& channel, int volume, std::int32_t* sum, int frames);

    std::array<Channel, kChannelCount> _channels;
    Channel _music;
    int _musicVolume = kMaxVolume;
};

}  // namespace engine
