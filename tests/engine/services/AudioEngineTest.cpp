// The audio engine's record and what it forwards to a device.
#include <cmath>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"

namespace engine::testing {
namespace {

/** Writes every call down as one line. */
class FakeAudioDevice : public AudioDevice {
  public:
    void preloadMusic(const std::string& path) override { calls.push_back("preloadMusic " + path); }
    void preloadEffect(const std::string& path) override { calls.push_back("preloadEffect " + path); }
    void playMusic(const std::string& path, bool loop) override {
        // Both states of the flag are written out, so a lost loop argument shows in the
        // comparison.
        calls.push_back("playMusic " + path + (loop ? " loop" : " once"));
    }
    void stopMusic(bool releaseData) override {
        calls.push_back(releaseData ? "stopMusic release" : "stopMusic");
    }
    bool isMusicPlaying() override { return musicPlaying; }
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override {
        // std::to_string prints a float with six decimals, so 1.5 becomes "1.500000". The expected
        // lines depend on that form.
        calls.push_back("playEffect " + path + (loop ? " loop " : " once ") + std::to_string(pitch) + " " +
                        std::to_string(pan) + " " + std::to_string(gain));
        return nextEffectId++;
    }
    void resumeAllEffects() override { calls.push_back("resumeAllEffects"); }
    void setMusicVolume(float volume) override { calls.push_back("musicVolume " + std::to_string(volume)); }
    void setEffectsVolume(float volume) override {
        calls.push_back("effectsVolume " + std::to_string(volume));
    }

    std::vector<std::string> calls;
    // Set by hand in a test; playMusic() and stopMusic() leave it alone, so the device's answer
    // can differ from the engine's record.
    bool musicPlaying = false;
    // Starting at 7 rather than 0 or 1 lets a test see that the id handed back is the device's
    // own.
    int nextEffectId = 7;
};

// Gives each test a fixed asset root, so that full paths can be written out in the expectations.
// FileUtils is shared by the whole process, so the root is put back before the base class tears
// down.
class AudioEngineTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        FileUtils::getInstance().setAssetRoot("/game/assets");
    }
    void TearDown() override {
        FileUtils::getInstance().setAssetRoot("");
        ServicesTest::TearDown();
    }
    AudioEngine& audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, RecordsEffectsInOrderWithTheirTickAndDefaults) {
    std::uint64_t tick = 100;
    // The source counts up at each reading, so the two effects get 100 and 101 only if it is read
    // once for each. It refers to a local variable and must be taken away before the test ends.
    audio().setTickSource([&tick] { return tick++; });
    audio().playEffect("sounds/tick2.mp3");
    audio().playEffect("sounds/break.mp3", true, 1.5f, -0.5f, 0.25f);

    // The record keeps the path as given, without the asset root. The first play shows the
    // defaults: no loop, pitch 1, pan 0, gain 1.
    const std::vector<EffectPlay> expected = {
        {100, "sounds/tick2.mp3", false, 1.0f, 0.0f, 1.0f},
        {101, "sounds/break.mp3", true, 1.5f, -0.5f, 0.25f},
    };
    EXPECT_EQ(audio().getEffectRecord(), expected);

    audio().clearRecord();
    EXPECT_TRUE(audio().getEffectRecord().empty());
    // Without a source the tick is recorded as 0. This also drops the reference to the local
    // counter.
    audio().setTickSource(nullptr);
    audio().playEffect("sounds/tick2.mp3");
    EXPECT_EQ(audio().getEffectRecord().at(0).tick, 0u);
}

TEST_F(AudioEngineTest, ForwardsToTheDeviceWithFullPaths) {
    FakeAudioDevice device;
    audio().setDevice(&device);
    // Attaching a device already sends it the two volumes, which would otherwise head the list
    // compared below.
    device.calls.clear();

    audio().preloadBackgroundMusic("music/theme.mp3");
    audio().preloadEffect("sounds/tick2.mp3");
    audio().playBackgroundMusic("music/theme.mp3", true);
    EXPECT_EQ(audio().playEffect("sounds/tick2.mp3"), 7);
    // An absolute path reaches the device unchanged, and the id moves on from 7 to 8.
    EXPECT_EQ(audio().playEffect("/abs/pop.wav", false, 2.0f, 1.0f, 0.5f), 8);
    audio().resumeAllEffects();
    audio().stopBackgroundMusic(true);

    const std::vector<std::string> expected = {
        "preloadMusic /game/assets/music/theme.mp3",
        "preloadEffect /game/assets/sounds/tick2.mp3",
        "playMusic /game/assets/music/theme.mp3 loop",
        "playEffect /game/assets/sounds/tick2.mp3 once 1.000000 0.000000 1.000000",
        "playEffect /abs/pop.wav once 2.000000 1.000000 0.500000",
        "resumeAllEffects",
        "stopMusic release",
    };
    EXPECT_EQ(device.calls, expected);

    // The engine's own lists hold the paths as the caller gave them; only the device sees the full
    // ones.
    const std::vector<AudioPreload> preloads = {{AudioPreload::Kind::Music, "music/theme.mp3"},
                                                {AudioPreload::Kind::Effect, "sounds/tick2.mp3"}};
    EXPECT_EQ(audio().getPreloads(), preloads);
    // Stopping clears the playing flag but keeps the path and the loop flag of the last track.
    EXPECT_EQ(audio().getMusicState(), (MusicState{"music/theme.mp3", false, true}));
}

TEST_F(AudioEngineTest, MusicPlayingIsTheDevicesAnswerWhenThereIsOne) {
    FakeAudioDevice device;
    audio().setDevice(&device);
    audio().playBackgroundMusic("music/theme.mp3");
    device.musicPlaying = false;  // a non-looping track that already ended
    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    // The record tells what was asked for, so it still says playing after the device has fallen
    // silent.
    EXPECT_TRUE(audio().getMusicState().playing);
}

TEST_F(AudioEngineTest, WorksSilentlyWithoutADevice) {
    audio().preloadEffect("sounds/tick2.mp3");
    audio().playBackgroundMusic("music/theme.mp3", true);
    // With no device to ask, the record itself is the answer: true after the play, false after the
    // stop.
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    // No device means no id to hand back, yet the play is still recorded, as the count below
    // shows.
    EXPECT_EQ(audio().playEffect("sounds/tick2.mp3"), AudioEngine::kNoEffect);
    audio().resumeAllEffects();
    audio().setEffectsVolume(0.5f);
    audio().stopBackgroundMusic();

    EXPECT_FALSE(audio().isBackgroundMusicPlaying());
    EXPECT_EQ(audio().getEffectRecord().size(), 1u);
    EXPECT_EQ(audio().getPreloads().size(), 1u);
    EXPECT_EQ(audio().getEffectsVolume(), 0.5f);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndGivenToALaterDevice) {
    // Values outside 0 to 1 go to the nearer end, infinity included. NaN needs care of its own,
    // because comparisons such as NaN < 0 and NaN > 1 are both false; it becomes 0.
    const std::vector<std::pair<float, float>> cases = {
        {0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {INFINITY, 1.0f}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        audio().setBackgroundMusicVolume(given);
        audio().setEffectsVolume(given);
        EXPECT_EQ(audio().getBackgroundMusicVolume(), kept);
        EXPECT_EQ(audio().getEffectsVolume(), kept);
    }

    audio().setBackgroundMusicVolume(0.25f);
    audio().setEffectsVolume(0.75f);
    // Attached after the volumes were set, the device must be told both at once, music first, and
    // nothing more.
    FakeAudioDevice device;
    audio().setDevice(&device);
    EXPECT_EQ(device.calls, (std::vector<std::string>{"musicVolume 0.250000", "effectsVolume 0.750000"}));
    // The clamp comes before the forwarding, so the device never sees the 2.0.
    audio().setEffectsVolume(2.0f);
    EXPECT_EQ(device.calls.back(), "effectsVolume 1.000000");
}

}  // namespace
}  // namespace engine::testing
