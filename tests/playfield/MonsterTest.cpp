// Brick: picture and label, damage colours, breaking with a visible or hidden burst.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "playfield/Monster.h"
#include "tests/playfield/PlayfieldTestSupport.h"

using engine::Color3B;
using engine::Color4B;
using engine::Size;
using engine::Vec2;

namespace {

// Puts bricks on the running scene, so that the timed removal after a break can step, and keeps
// them readable once they have left it. The tests call controlHPAndLabel and setHp directly, with
// no collision pass, and read the outcome off the sprite, the label and the particle, which hangs
// on _layer and not on the brick.
class MonsterTest : public playfield_test::PlayfieldTest {
  protected:
    Monster* makeBrick(Brick_Type type, int hp, int hpMax, const Color3B& color = Color3B(255, 0, 0)) {
        Monster* brick =
            Monster::create(Vec2(100, 300), Size(48, 48), 2.0f, hp, hpMax, color, 100, type, 0.0f, _layer);
        _scene->addChild(brick);
        _held.emplace_back(brick);  // as the brick list would
        return brick;
    }
    // Returns the first label among the sprite's direct children, or null where there is none, as
    // on a bonus ball brick.
    static engine::Label* labelOf(Monster* brick) {
        for (engine::Node* child : brick->getSprite()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label;
        }
        return nullptr;
    }
    // An owner beside the scene: two seconds after a break the brick has no parent, and the checks
    // that follow still read it.
    std::vector<engine::RefPtr<Monster>> _held;
};

TEST_F(MonsterTest, SquareAndCircleAreAColouredFrameWithTheHitPointsInTheMiddle) {
    playfield_test::ScriptedRandom random;
    random.colourAnswer = 4;
    engine::setRandomSource(&random);
    for (Brick_Type type : {BRICK_TYPE_SQUARE, BRICK_TYPE_CIRCLE}) {
        SCOPED_TRACE(type);
        Monster* brick = makeBrick(type, 10, 10);
        engine::Sprite* sprite = brick->getSprite();
        EXPECT_EQ(sprite->getParent(), brick);
        EXPECT_EQ(sprite->getPosition(), Vec2(100, 300));
        EXPECT_EQ(sprite->getColor(), Color3B(255, 0, 0));
        // The list is indexed next, so both children must exist. The black copy comes first; at
        // scale 0.8 it covers 38.4 of 48 units and leaves a coloured rim of 4.8 on each side.
        ASSERT_EQ(sprite->getChildrenCount(), 2u);
        auto* inner = dynamic_cast<engine::Sprite*>(sprite->getChildren()[0]);
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getSpriteFrame(), sprite->getSpriteFrame());
        EXPECT_FLOAT_EQ(inner->getScale(), 0.8f);
        EXPECT_EQ(inner->getColor(), Color3B::BLACK);
        EXPECT_EQ(inner->getPosition(), Vec2(24, 24));

        engine::Label* label = labelOf(brick);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "10");
        EXPECT_EQ(label->getFontName(), "fonts/Marker Felt.ttf");
        EXPECT_FLOAT_EQ(label->getFontSize(), 19.2f);
        EXPECT_TRUE(label->isBold());
        EXPECT_EQ(label->getTextColor(), Color4B(255, 0, 0, 255));
        EXPECT_EQ(label->getPosition(), Vec2(24, 23.5f));

        engine::ParticleSystem* particle = brick->getParticle();
        EXPECT_EQ(particle->getParent(), _layer);
        EXPECT_FALSE(particle->isActive());
        EXPECT_EQ(particle->getTotalParticles(), 100);
        EXPECT_EQ(particle->getPosition(), Vec2(160, 240));
        // Each colour channel is a random byte in [4, 255].
        EXPECT_EQ(particle->getStartColor(), engine::Color4F(4 / 255.0f, 4 / 255.0f, 4 / 255.0f, 1.0f));
    }
    // Two bricks times three colour channels make six draws. None falls outside [4, 255], so
    // making a brick takes nothing from a script that fixes the layout.
    EXPECT_EQ(random.ranges.size(), 6u);
    EXPECT_EQ(random.layoutRanges().size(), 0u);
}

TEST_F(MonsterTest, TenPointBrickTurnsFromRedToYellowAndBreaksOnTheTenthHit) {
    Monster* brick = makeBrick(BRICK_TYPE_SQUARE, 10, 10);
    engine::Label* label = labelOf(brick);
    ASSERT_NE(label, nullptr);
    struct Step {
        // Hits since the brick was made, not since the step before, so the steps have to be listed
        // in rising order.
        int hits;
        const char* text;
        // Green is 255 × (1 − hp / hpMax) with the fraction cut off: one hit leaves 9 of 10, and
        // 25.5 becomes 25; nine hits leave 1, and 229.5 becomes 229.
        std::uint8_t green;
    };
    // Single precision, truncated: 8/10 gives 50.999996 and 6/10 gives 101.99999.
    const Step steps[] = {{1, "9", 25}, {2, "8", 50}, {4, "6", 101}, {5, "5", 127}, {9, "1", 229}};
    int done = 0;
    for (const Step& s : steps) {
        while (done < s.hits) {
            brick->controlHPAndLabel(true);
            ++done;
        }
        // The collision pass writes the label once, after all of its hits.
        brick->refreshLabel();
        SCOPED_TRACE(s.hits);
        EXPECT_EQ(label->getString(), s.text);
        EXPECT_EQ(brick->getSprite()->getColor(), Color3B(255, s.green, 0));
        EXPECT_EQ(label->getTextColor(), Color4B(255, s.green, 0, 255));
        EXPECT_TRUE(brick->getSprite()->isVisible());
        EXPECT_FALSE(brick->getParticle()->isActive());
    }
    brick->controlHPAndLabel(true);
    brick->refreshLabel();
    EXPECT_EQ(brick->getHp(), 0);
    EXPECT_EQ(label->getString(), "0");
    EXPECT_FALSE(brick->getSprite()->isVisible());
    EXPECT_TRUE(brick->getParticle()->isActive());
    // The burst waits at (160, 240) from its creation and moves to the brick only when it breaks.
    EXPECT_EQ(brick->getParticle()->getPosition(), Vec2(100, 300));
}

TEST_F(MonsterTest, BreakDetachesTheBrickAfterTwoSecondsAndTakesItsFinishedBurstOutOfTheLayer) {
    Monster* brick = makeBrick(BRICK_TYPE_CIRCLE, 1, 1);
    brick->controlHPAndLabel(true);
    brick->refreshLabel();
    EXPECT_EQ(labelOf(brick)->getString(), "0");
    EXPECT_FALSE(brick->getSprite()->isVisible());
    EXPECT_TRUE(brick->getParticle()->isVisible());
    // Two seconds are 120 ticks at 60 a second. After 119 both nodes must still be in place and
    // the next tick has to remove both, so being one tick early or late fails.
    tick(119);
    EXPECT_EQ(brick->getParent(), _scene);
    EXPECT_EQ(brick->getParticle()->getParent(), _layer);
    tick(1);
    EXPECT_EQ(brick->getParent(), nullptr);
    EXPECT_EQ(brick->getChildrenCount(), 0u);
    EXPECT_EQ(brick->getParticle()->getParent(), nullptr) << "a finished burst must not pile up";
    EXPECT_FALSE(brick->getParticle()->isActive());
}

TEST_F(MonsterTest, BrickDroppedWithoutABurstTakesItsEffectOutAtOnce) {
    // The continue's set-back drops bricks this way.
    Monster* brick = makeBrick(BRICK_TYPE_SQUARE, 5, 5);
    // No tick runs before the checks, so the effect has to go by the direct call and not by the
    // timer of a break.
    brick->removeFromParent();
    brick->removeBurstEffect();
    EXPECT_EQ(brick->getParticle()->getParent(), nullptr);
    EXPECT_EQ(_layer->getChildrenCount(), 0u);
    brick->removeBurstEffect();  // a second call finds nothing to do
    EXPECT_EQ(brick->getParticle()->getParent(), nullptr);
}

TEST_F(MonsterTest, BonusBallBrickHasNoLabelAndBreaksWithTheBurstHiddenWhenHitByABall) {
    Monster* brick = makeBrick(BRICK_TYPE_BONUS_BALL, 1, 1, Color3B::WHITE);
    EXPECT_EQ(brick->getSprite()->getContentSize(), Size(16, 16)) << "the ball picture";
    EXPECT_EQ(brick->getSprite()->getChildrenCount(), 0u);
    EXPECT_EQ(brick->getSprite()->getColor(), Color3B::WHITE);
    brick->controlHPAndLabel(false);
    EXPECT_EQ(brick->getHp(), 0);
    EXPECT_EQ(brick->getSprite()->getColor(), Color3B::WHITE) << "no damage colour";
    EXPECT_FALSE(brick->getSprite()->isVisible());
    EXPECT_TRUE(brick->getParticle()->isActive());
    EXPECT_FALSE(brick->getParticle()->isVisible());
}

TEST_F(MonsterTest, ClearedBonusBrickBreaksWithAVisibleBurst) {
    // The turn end clears low bonus bricks with setHp(0) and a visible break.
    Monster* brick = makeBrick(BRICK_TYPE_BONUS_BALL, 1, 1, Color3B::WHITE);
    brick->setHp(0);
    EXPECT_EQ(brick->getHp(), 0) << "setHp only stores";
    EXPECT_TRUE(brick->getSprite()->isVisible());
    // The stored 0 has broken nothing so far; this call takes the count to −1 and breaks the
    // brick. A break that waited for exactly 0 would miss it.
    brick->controlHPAndLabel(true);
    EXPECT_EQ(brick->getHp(), -1);
    EXPECT_FALSE(brick->getSprite()->isVisible());
    EXPECT_TRUE(brick->getParticle()->isActive());
    EXPECT_TRUE(brick->getParticle()->isVisible());
}

TEST_F(MonsterTest, AHitOnTheLowestHitPointsAnIntHoldsBreaksTheBrickWithoutWrappingRound) {
    // A saved game may bring such a brick back; a step below would wrap to the highest count.
    Monster* brick = makeBrick(BRICK_TYPE_SQUARE, INT_MIN, 10);
    // INT_MIN − 1 is signed overflow, which C++ leaves undefined, so the count has to stay put
    // while the hit still breaks the brick.
    brick->controlHPAndLabel(true);
    brick->refreshLabel();
    EXPECT_EQ(brick->getHp(), INT_MIN);
    EXPECT_EQ(labelOf(brick)->getString(), "-2147483648");
    EXPECT_FALSE(brick->getSprite()->isVisible());
}

TEST_F(MonsterTest, DamageColourStaysInRangeWhenHitPointsLeaveZeroToMax) {
    struct Case {
        const char* name;
        int hp;
        int hpMax;
        std::uint8_t green;
    };
    // The green share would be 280.5 or −51 here; it is held at the ends of the byte range.
    const Case cases[] = {
        {"below zero", 0, 10, 255},
        {"above the maximum", 12, 10, 0},
        {"no maximum", 5, 0, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monster* brick = makeBrick(BRICK_TYPE_SQUARE, c.hp, c.hpMax);
        // The hit comes off before the colour is worked out: 0 becomes −1 and gives 280.5, held at
        // 255; 12 becomes 11 and gives −25.5, held at 0. With a maximum of 0, dividing would give
        // infinity and, once held, green 0; the expected 255 needs a rule of its own.
        brick->controlHPAndLabel(true);
        EXPECT_EQ(brick->getSprite()->getColor(), Color3B(255, c.green, 0));
    }
}

}  // namespace
