// A long autoplayed game, and many random fields, give the same hits, sounds and damage whether the
// collision pass asks the brick lookup for the bricks near a ball or walks the whole brick list.
#include <random>
#include <string>
#include <vector>

#include "engine/actions/Action.h"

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
    /** The sounds recorded since the last call, with their ticks; clears the record. */
    static std::string takeEffects() {
        std::string text;
        for (const EffectPlay& effect : AudioEngine::getInstance().getEffectRecord()) {
            text += std::to_string(effect.tick) + " " + effect.file + "\n";
        }
        AudioEngine::getInstance().clearRecord();
        return text;
    }

    /** A volley over a random field of `seed`, played for `tickCount` ticks; what each tick left. */
    std::vector<Turn> playRandomField(bool plainWalk, std::uint32_t seed, int ballCount, int tickCount) {
        TearDown();
        SetUp();
        AudioEngine::getInstance().setTickSource([] { return Director::getInstance().getTickCount(); });
        HelloWorld* scene = startGame();
        clearBricks(scene);
        HelloWorldTestAccess::setPlainBrickWalk(scene, plainWalk);
        std::mt19937 random(seed);
        const auto uniform = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        const auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
        const Brick_Type types[] = {BRICK_TYPE_SQUARE, BRICK_TYPE_CIRCLE, BRICK_TYPE_BONUS_BALL};
        std::vector<Monster*> placed;
        const int brickCount = 1 + static_cast<int>(random() % 40);
        for (int i = 0; i < brickCount; ++i) {
            // Off the grid anywhere in the field, or stacked on a brick already placed.
            Vec2 centre(uniform(10, 310), uniform(60, 460));
            if (!placed.empty() && chance(15))
                centre = placed[random() % placed.size()]->getSprite()->getPosition();
            Monster* brick = addBrick(scene, centre, types[random() % 3], 1 + static_cast<int>(random() % 4));
            // Some bricks are still moving down, as after a turn end, and some further than a bucket.
            if (chance(25))
                brick->getSprite()->runAction(MoveBy::create(uniform(0.1f, 1.0f), Vec2(0, uniform(-60, 0))));
            placed.push_back(brick);
        }
        HelloWorldTestAccess::setGameState(scene, GAME_SHOOTING);
        HelloWorldTestAccess::setVolleyBallCount(scene, 0);
        HelloWorldTestAccess::setFiredBallCount(scene, ballCount + 1);
        for (int i = 0; i < ballCount; ++i) {
            Vec2 at(uniform(5, 315), uniform(45, 475));
            if (chance(30)) {
                // Exactly on a face or on the rim of a brick, where the contact tests sit at their bounds.
                const Vec2 b = placed[random() % placed.size()]->getSprite()->getPosition();
                const float reach = 24.0f + 8.0f;
                const int face = static_cast<int>(random() % 4);
                at = face == 0   ? Vec2(b.x, b.y + reach)
                     : face == 1 ? Vec2(b.x, b.y - reach)
                     : face == 2 ? Vec2(b.x + reach, b.y + uniform(-24, 24))
                                 : Vec2(b.x - reach, b.y + uniform(-24, 24));
            }
            addBall(scene, at, uniform(0.0f, 6.2831853f));
        }
        std::vector<Turn> played;
        for (int t = 0; t < tickCount; ++t) {
            ticks(1);
            played.push_back({currentScene->dumpState().dump(), takeEffects()});
        }
        return played;
    }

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

TEST_F(BrickLookupGameTest, SameHitsSoundsAndDamageAsThePlainWalkOnRandomFields) {
    // Either side of the ball count past which a ball's first hit ends its pass.
    const int ballCounts[] = {1, 7, 60, 119, 120, 121, 124};
    std::size_t hits = 0;
    for (std::uint32_t seed = 1; seed <= 42; ++seed) {
        const int ballCount = ballCounts[seed % std::size(ballCounts)];
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(ballCount) + " balls");
        const std::vector<Turn> walked = playRandomField(true, seed, ballCount, 40);
        const std::vector<Turn> looked = playRandomField(false, seed, ballCount, 40);
        ASSERT_EQ(looked.size(), walked.size());
        for (std::size_t t = 0; t < walked.size(); ++t) {
            ASSERT_EQ(looked[t].scene, walked[t].scene) << "tick " << t + 1;
            ASSERT_EQ(looked[t].effects, walked[t].effects) << "tick " << t + 1;
            hits += !walked[t].effects.empty();
        }
    }
    // The fields were busy: several ticks of every field had a hit, on average.
    EXPECT_GT(hits, 42u * 4u);
}
