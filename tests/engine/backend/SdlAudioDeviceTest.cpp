// Sound through the mixer on SDL's dummy driver: MP3 music and effects, caching and failures.
#include "engine/backend/sdl/SdlAudioDevice.h"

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

}  // namespace
}  // namespace engine
