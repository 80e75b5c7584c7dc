// Sound on SDL's dummy driver: MP3 decoding, the mixer's channels, music and effects, caching, failures.
#include "engine/backend/sdl/SdlAudioDevice.h"

#include "engine/backend/sdl/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BackendTestSupport.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

TEST(SdlAudioDevice, PlaysMp3MusicAndEffectsOnTheDummyDriver) {
    setLogEcho(false);
    clearLog();
    SdlBackend backend(true);  // headless: the dummy sound driver, which always opens
    auto& audio = static_cast<SdlAudioDevice&>(backend.getAudio());
    ASSERT_TRUE(audio.isOpen());
    const std::string sounds = testing::assetRoot() + "/sounds/";

    audio.playMusic(sounds + "menu.mp3", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.stopMusic(true);
    EXPECT_FALSE(audio.isMusicPlaying());
    audio.playMusic(sounds + "menu.mp3", false);  // released data loads again
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.setEffectsVolume(0.5f);
    const int first = audio.playEffect(sounds + "tick2.mp3", false, 1.0f, -1.0f, 1.0f);
    const int second = audio.playEffect(sounds + "tick2.mp3", true, 1.5f, 0.5f, 0.3f);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0);
    EXPECT_NE(first, second);  // each on a free channel

    EXPECT_EQ(audio.playEffect(sounds + "missing.mp3", false, 1, 0, 1), -1);
    EXPECT_EQ(audio.playEffect(sounds + "missing.mp3", false, 1, 0, 1), -1);
    const auto lines = getLogLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("missing.mp3") != std::string::npos; }),
              1);
}

TEST(SoundLibrary, DecodesMp3ToStereoAtTheMixRateOffTheCallersThread) {
    SoundLibrary library;
    SoundLibrary::Sound* sound = library.get(testing::assetRoot() + "/sounds/tick2.mp3");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(library.get(testing::assetRoot() + "/sounds/tick2.mp3"), sound);  // decoded once
    library.waitUntilIdle();
    ASSERT_TRUE(sound->isDone());
    const Pcm* pcm = sound->getPcm();
    ASSERT_NE(pcm, nullptr);
    // A short mono click: a few hundredths of a second, both sides alike.
    EXPECT_GT(pcm->getFrameCount(), 441u);
    EXPECT_LT(pcm->getFrameCount(), 44100u);
    bool loud = false;
    for (std::size_t f = 0; f < pcm->getFrameCount(); ++f) {
        EXPECT_EQ(pcm->samples[2 * f], pcm->samples[2 * f + 1]);
        loud = loud || std::abs(pcm->samples[2 * f]) > 1000;
    }
    EXPECT_TRUE(loud);
    EXPECT_EQ(SoundLibrary::decodeMp3("not a sound"), nullptr);
}

TEST(AudioMixer, AddsChannelsAtTheirVolumeAndPanningAndFreesThemAtTheEnd) {
    // The click of the game, measured at its loudest frame.
    SoundLibrary library;
    const std::string path = testing::assetRoot() + "/sounds/tick2.mp3";
    SoundLibrary::Sound* sound = library.get(path);
    library.waitUntilIdle();
    const Pcm& pcm = *sound->getPcm();
    std::size_t loudest = 0;
    for (std::size_t f = 0; f < pcm.getFrameCount(); ++f) {
        if (std::abs(pcm.samples[2 * f]) > std::abs(pcm.samples[2 * loudest])) loudest = f;
    }
    const int peak = pcm.samples[2 * loudest];

    AudioMixer mixer;
    const int full = mixer.play(sound, false, AudioMixer::kMaxVolume, 255, 0);  // left only
    const int half = mixer.play(sound, false, AudioMixer::kMaxVolume / 2, 255, 255);
    EXPECT_EQ(full, 0);
    EXPECT_EQ(half, 1);
    std::vector<std::int16_t> out((loudest + 1) * 2);
    mixer.mix(out.data(), static_cast<int>(loudest + 1));
    const int left = out[2 * loudest], right = out[2 * loudest + 1];
    EXPECT_NEAR(left, std::clamp(peak + peak / 2, -32768, 32767), 3);  // added, clipped
    EXPECT_NEAR(right, peak / 2, 2);

    // Past its end a sound frees its channel; a looping one goes on, and so does music until stopped.
    mixer.play(sound, true, AudioMixer::kMaxVolume, 255, 255);
    mixer.startMusic(sound, false);
    std::vector<std::int16_t> rest(pcm.getFrameCount() * 2);
    mixer.mix(rest.data(), static_cast<int>(pcm.getFrameCount()));
    EXPECT_FALSE(mixer.isPlaying(full));
    EXPECT_FALSE(mixer.isPlaying(half));
    EXPECT_TRUE(mixer.isPlaying(2));
    EXPECT_FALSE(mixer.isMusicPlaying());                  // it ended on its own
    EXPECT_EQ(mixer.play(sound, false, 10, 255, 255), 0);  // the first free channel again
}

}  // namespace
}  // namespace engine
