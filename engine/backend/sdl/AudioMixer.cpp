/*
 * Keeps a fixed set of effect channels and a separate music channel, where a null sound pointer
 * means free. Starting a sound fills a channel; each mix call then advances its position and frees
 * it when the sound ends, so playback state carries over from one buffer to the next. The channels
 * only borrow their sounds, so a sound must outlive its use here, which can be queried before it
 * is released.
 */
#include "engine/backend/sdl/AudioMixer.h"

#include <algorithm>
#include <vector>

namespace engine {

int AudioMixer::play(const SoundLibrary::Sound* sound, bool loop, int volume, int left, int right) {
    for (int i = 0; i < kChannelCount; ++i) {
        Channel& c = _channels[static_cast<std::size_t>(i)];
        if (c.sound) continue;
        c = Channel{sound,
                    0,
                    loop,
                    std::clamp(volume, 0, kMaxVolume),
                    std::clamp(left, 0, 255),
                    std::clamp(right, 0, 255)};
        // The index is reused once the channel is free, so one kept too long may refer to a later
        // sound.
        return i;
    }
    return -1;
}

void AudioMixer::setVolume(int channel, int volume) {
    // The range check lets a caller pass on the -1 of a failed play without harm.
    if (channel >= 0 && channel < kChannelCount) {
        _channels[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
    }
}

void AudioMixer::startMusic(const SoundLibrary::Sound* sound, bool loop) {
    // The volume stored here is not used for music: mixing takes _musicVolume, so that setting
    // survives a change of track.
    _music = Channel{sound, 0, loop, kMaxVolume, 255, 255};
}

void AudioMixer::stopMusic() {
    _music = Channel{};
}

bool AudioMixer::uses(const SoundLibrary::Sound* sound) const {
    if (_music.sound == sound) return true;
    for (const Channel& c : _channels) {
        if (c.sound == sound) return true;
    }
    return false;
}

void AudioMixer::stopAll() {
    for (Channel& c : _channels) c = Channel{};
    stopMusic();
}

void AudioMixer::addInto(Channel& channel, int volume, std::int32_t* sum, int frames) {
    if (!channel.sound) return;
    const Pcm* pcm = channel.sound->getPcm();
    if (!pcm) {
        // Without this a sound that failed to decode would hold its channel forever.
        if (channel.sound->hasFailed()) channel = Channel{};
        return;  // still decoding: it starts from its beginning once decoded
    }
    const std::size_t length = pcm->getFrameCount();
    // An empty sound must leave before the loop, which reads a frame before it checks the
    // position.
    if (length == 0) {
        channel = Channel{};
        return;
    }
    // Volume 0–128 and panning 0–255 as one factor of 15 bits: full volume, full side is exactly 1.
    constexpr std::int32_t kFull = kMaxVolume * 255;
    // Adding half the divisor rounds to nearest. Volume 64 with side 255 gives 16384, exactly half
    // of 32768; the largest product, 128 · 255 · 32768, still fits in 32 bits.
    const std::int32_t gainLeft = (volume * channel.left * 32768 + kFull / 2) / kFull;
    const std::int32_t gainRight = (volume * channel.right * 32768 + kFull / 2) / kFull;
    for (int f = 0; f < frames; ++f) {
        const std::int16_t* s = &pcm->samples[channel.position * 2];
        sum[2 * f] += (s[0] * gainLeft) >> 15;
        sum[2 * f + 1] += (s[1] * gainRight) >> 15;
        if (++channel.position < length) continue;
        if (!channel.loop) {
            channel = Channel{};  // ended on its own
            return;
        }
        // A loop restarts within the same buffer, so no gap is heard at the seam.
        channel.position = 0;
    }
}

void AudioMixer::mix(std::int16_t* out, int frames) {
    // Kept between calls so that a buffer of the same size needs no new allocation; assign clears
    // the old sums.
    thread_local std::vector<std::int32_t> sum;
    sum.assign(static_cast<std::size_t>(frames) * 2, 0);
    for (Channel& c : _channels) addInto(c, c.volume, sum.data(), frames);
    addInto(_music, _musicVolume, sum.data(), frames);
    for (std::size_t i = 0; i < sum.size(); ++i) {
        // Clipping waits until everything is added, so loud sounds of opposite sign can cancel
        // first; 30000 + 10000 becomes 32767.
        out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
}

}  // namespace engine
