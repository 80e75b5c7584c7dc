// The perfect-clear celebration: its hidden bursts and caption, and what breaking the last brick plays.
#include <cmath>
#include <vector>

#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {
constexpr float kPi = 3.1415927f;

/** Answers the low end of every range, so each drawn place is the lowest one allowed. */
class LowEndRandom : public RandomSource {
  public:
    int nextInt(int a, int) override { return a; }
    double nextReal(double a, double) override { return a; }
};

struct Burst {
    Vec2 place;
    Color4F colour;
    bool operator==(const Burst& o) const {
        return place == o.place && colour.r == o.colour.r && colour.g == o.colour.g && colour.b == o.colour.b;
    }
};
}  // namespace

class PerfectClearTest : public SceneTest {
  protected:
    /** The scene's flower bursts: its children of z 2 that are particle systems, in child order. */
    static std::vector<ParticleSystem*> flowers(HelloWorld* scene) {
        std::vector<ParticleSystem*> out;
        for (Node* child : scene->getChildren()) {
            auto* flower = dynamic_cast<ParticleSystem*>(child);
            if (flower && child->getLocalZOrder() == 2) out.push_back(flower);
        }
        return out;
    }
    static std::vector<Burst> bursts(HelloWorld* scene) {
        std::vector<Burst> out;
        for (ParticleSystem* flower : flowers(scene))
            out.push_back({flower->getPosition(), flower->getStartColor()});
        return out;
    }
    static Label* caption(HelloWorld* scene) {
        return dynamic_cast<Label*>(scene->getChildByName("PERFECT"));
    }

    /** A volley of one ball about to break the field's only brick in the next tick. */
    static void armLastHit(HelloWorld* scene) {
        clearBricks(scene);
        addBrick(scene, {160, 300}, BRICK_TYPE_SQUARE, 1);
        addBall(scene, {160, 264}, kPi / 2);
        HelloWorldTestAccess::setGameState(scene, GAME_SHOOTING);
        HelloWorldTestAccess::setVolleyBallCount(scene, 0);
        HelloWorldTestAccess::setFiredBallCount(scene, 1);
    }
    static bool effectPlayed(const std::string& file) {
        for (const EffectPlay& play : AudioEngine::getInstance().getEffectRecord()) {
            if (play.file == file) return true;
        }
        return false;
    }
};

TEST_F(PerfectClearTest, SceneStartBuildsTwentyStoppedBurstsOverTheFieldAndAHiddenCaption) {
    HelloWorld* scene = startScene();
    const std::vector<ParticleSystem*> all = flowers(scene);
    ASSERT_EQ(all.size(), 20u);
    for (ParticleSystem* flower : all) {
        EXPECT_FALSE(flower->isActive());
        EXPECT_EQ(flower->getParticleCount(), 0u);
        EXPECT_EQ(flower->getTotalParticles(), 40);
        EXPECT_FALSE(flower->isBlendAdditive());
        const Vec2 p = flower->getPosition();
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        EXPECT_GE(p.x, 0.0f);
        EXPECT_LE(p.x, 320.0f);
        EXPECT_GE(p.y, scene->getGroundY()) << "never below the ground line";
        EXPECT_LE(p.y, 480.0f);
        const Color4F c = flower->getStartColor();
        for (float channel : {c.r, c.g, c.b}) {
            EXPECT_GE(channel, 4.0f / 255.0f);
            EXPECT_LE(channel, 1.0f);
        }
        EXPECT_EQ(c.a, 1.0f);
    }
    Label* label = caption(scene);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Perfect");
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getLocalZOrder(), 2);
    EXPECT_EQ(label->getPosition(), Vec2(160, 240));
    EXPECT_EQ(label->getTextColor(), Color4B(216, 25, 61, 255));
}

TEST_F(PerfectClearTest, LowestPlacesSitOnTheGroundLineOfTheVisibleArea) {
    // A tall frame crops the design area at the sides: the visible origin is (85, 0).
    View* view = View::createWithFrameSize("Zantic", Size(300, 960));
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    Director::getInstance().setView(view);
    ASSERT_EQ(Director::getInstance().getVisibleOrigin(), Vec2(85, 0));
    LowEndRandom low;
    setRandomSource(&low);
    HelloWorld* scene = startScene();
    for (ParticleSystem* flower : flowers(scene)) EXPECT_EQ(flower->getPosition(), Vec2(85, 40));
}

TEST_F(PerfectClearTest, BreakingTheLastBrickPlaysTheStingAndTheJingleAndShowsPerfectFor240Ticks) {
    HelloWorld* scene = startGame();
    armLastHit(scene);
    ticks(1);
    ASSERT_TRUE(scene->getBricks()->getBrickList().empty());
    EXPECT_EQ(AudioEngine::getInstance().getMusicState(), (MusicState{"sounds/intrometal.mp3", true, false}));
    EXPECT_TRUE(effectPlayed("sounds/perfect.mp3"));
    for (ParticleSystem* flower : flowers(scene)) EXPECT_TRUE(flower->isActive());
    // The 4 s delay lasts 240 ticks, counting the tick of the clear: it is hidden in the 240th.
    ASSERT_TRUE(caption(scene)->isVisible());
    int lasted = 1;
    while (caption(scene)->isVisible() && lasted < 1000) {
        ticks(1);
        ++lasted;
    }
    EXPECT_EQ(lasted, 240);
    for (ParticleSystem* flower : flowers(scene)) EXPECT_FALSE(flower->isActive());
}

TEST_F(PerfectClearTest, EveryClearOfAGameBurstsAtTheSamePlacesAndANewGameDrawsNewOnes) {
    HelloWorld* scene = startGame();
    const std::vector<Burst> drawn = bursts(scene);
    armLastHit(scene);
    ticks(1);
    ticks(100);
    for (ParticleSystem* flower : flowers(scene)) ASSERT_GT(flower->getParticleCount(), 0u);
    // A second clear within the 4 s restarts every burst at once; the first clear's stop still ends them.
    armLastHit(scene);
    ticks(1);
    for (ParticleSystem* flower : flowers(scene)) EXPECT_LE(flower->getParticleCount(), 1u);
    ticks(137);  // 239 ticks of the first clear's 240
    EXPECT_TRUE(caption(scene)->isVisible());
    ticks(1);
    EXPECT_FALSE(caption(scene)->isVisible());
    for (ParticleSystem* flower : flowers(scene)) EXPECT_FALSE(flower->isActive());
    ticks(300);
    armLastHit(scene);
    ticks(1);
    EXPECT_TRUE(caption(scene)->isVisible());
    EXPECT_EQ(bursts(scene), drawn);

    Director::getInstance().reset();
    AutoreleasePool::getInstance().drain();
    HelloWorld* next = startScene();
    EXPECT_NE(bursts(next), drawn);
}

TEST_F(PerfectClearTest, ClearWhileOtherBallsFlyLetsTheVolleyEndAsUsual) {
    HelloWorld* scene = startGame();
    clearBricks(scene);
    addBrick(scene, {160, 300}, BRICK_TYPE_SQUARE, 1);
    tap(160, 300);  // straight up: the first ball breaks the brick while the others follow
    int t = 0;
    while (!scene->getBricks()->getBrickList().empty() && t < 200) {
        ticks(1);
        ++t;
    }
    ASSERT_TRUE(caption(scene)->isVisible());
    EXPECT_EQ(scene->getGameState(), GAME_SHOOTING);
    EXPECT_GT(scene->getBalls()->getBallList().size(), 1u);
    while (scene->getGameState() == GAME_SHOOTING && t < 3000) {
        ticks(1);
        ++t;
    }
    EXPECT_EQ(scene->getGameState(), GAME_TURN_END);
    EXPECT_EQ(scene->getScoreLabel()->getString(), "2");
    EXPECT_TRUE(scene->getBalls()->getBallList().empty());
    EXPECT_FALSE(scene->getBricks()->getBrickList().empty()) << "the turn's new row";
}
