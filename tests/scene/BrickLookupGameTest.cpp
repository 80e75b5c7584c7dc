// A long autoplayed game gives the same hits, sounds and damage whether the collision pass asks the brick
// lookup for the bricks near a ball or walks the whole brick list.
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/TurnCounter.h"
#include "platform/DeviceServices.h"
#include "platform/desktop/DesktopHost.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {

/** What a turn leaves: the scene's state at its end and every sound of it, with its tick. */
struct Turn {
    std::string scene;
    std::string effects;
    bool operator==(const Turn&) const = default;
};

class BrickLookupGameTest : public SceneTest {
  protected:
    /** Plays `turns` turns of one endlessly continued game of seed 7 from a fresh start. */
    std::vector<Turn> play(bool plainWalk, std::uint64_t turns) {
        // A fresh world, as the fixture makes one for each test.
        TearDown();
        SetUp();
        DesktopHost host({false, true, _dataDir.string() + "/", true});
        DeviceServices::setNativeCalls(&host);
        PlayerStatus::sharedInstance()->setIsEndlessContinue(true);
        AudioEngine::getInstance().setTickSource([] { return Director::getInstance().getTickCount(); });
        startScene();

        AutoPlayer player(7);
        TurnCounter counter;
        std::vector<Turn> played;
        for (std::uint64_t tick = 1; counter.getCount() < turns && tick < 2'000'000; ++tick) {
            HelloWorldTestAccess::setPlainBrickWalk(currentScene, plainWalk);
            player.beforeTick(tick);
            Director::getInstance().tick();
            counter.observe();
            if (counter.getCount() == played.size()) continue;
            Turn turn{currentScene->dumpState().dump(), ""};
            const auto& effects = AudioEngine::getInstance().getEffectRecord();
            // The record keeps the newest few thousand: a turn that overflowed it could hide a difference.
            EXPECT_LT(effects.size(), AudioEngine::kEffectRecordCapacity);
            for (const EffectPlay& effect : effects) {
                turn.effects += std::to_string(effect.tick) + " " + effect.file + "\n";
            }
            AudioEngine::getInstance().clearRecord();
            played.push_back(std::move(turn));
        }
        DeviceServices::setNativeCalls(nullptr);
        return played;
    }
};

TEST_F(BrickLookupGameTest, SameHitsSoundsAndDamageAsThePlainWalkTurnByTurn) {
    const std::uint64_t turns = 120;
    const std::vector<Turn> walked = play(true, turns);
    std::size_t continues = 0;
    for (const HostCall& call : HostCallRecord::getInstance().getCalls())
        continues += call.method == "showRewardAd";
    const std::vector<Turn> looked = play(false, turns);
    ASSERT_EQ(walked.size(), turns);
    ASSERT_EQ(looked.size(), turns);
    for (std::size_t i = 0; i < turns; ++i) {
        ASSERT_EQ(looked[i].scene, walked[i].scene) << "turn " << i + 1;
        ASSERT_EQ(looked[i].effects, walked[i].effects) << "turn " << i + 1;
    }
    // A game that went through everything the pass does: many hits, broken bricks, game overs.
    const auto count = [&](const char* sound) {
        std::size_t n = 0;
        for (const Turn& turn : walked) {
            for (std::size_t at = turn.effects.find(sound); at != std::string::npos;
                 at = turn.effects.find(sound, at + 1))
                ++n;
        }
        return n;
    };
    EXPECT_GT(count("tick2"), 5000u);
    EXPECT_GT(count("tick3"), 50u);  // bonus balls
    EXPECT_GT(continues, 5u);
}

}  // namespace
