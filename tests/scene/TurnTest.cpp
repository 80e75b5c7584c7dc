// The turn advance and the no-hit counter that offers the skip button.
#include <functional>

#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

class TurnTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        _scene = startGame();
    }
    RefList<Monster>& bricks() { return _scene->getBricks()->getBrickList(); }
    /**
     * Ends the turn with the bonus brick's lower edge `lift` above groundY + h + 1.5 × brick height, the
     * lowest a bonus brick may stand; the brick, or null when the row has none.
     */
    Monster* endTurnWithBonusBrickRaisedBy(float lift) {
        Monster* bonus = nullptr;
        for (Monster* brick : bricks()) {
            if (brick->getBrickType() == BRICK_TYPE_BONUS_BALL) bonus = brick;
        }
        if (bonus == nullptr) return nullptr;
        const float h = bonus->getSprite()->getContentSize().height;
        bonus->getSprite()->setPositionY(40 + h + 1.5f * 48 + h / 2 + lift);
        HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
        _scene->gameDifficultControl();
        return bonus;
    }
    HelloWorld* _scene = nullptr;
};

TEST_F(TurnTest, TurnAdvanceAddsARowMovesEverythingDownAndScores) {
    std::vector<Monster*> firstRow(bricks().begin(), bricks().end());
    std::vector<float> ys;
    for (Monster* brick : firstRow) ys.push_back(brick->getSprite()->getPositionY());
    const std::size_t before = bricks().size();
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    _scene->gameDifficultControl();
    EXPECT_EQ(_scene->getBrickHP(), 11);
    EXPECT_EQ(PlayerStatus::sharedInstance()->getScore(), 2);
    EXPECT_EQ(_scene->getScoreLabel()->getString(), "2");
    ASSERT_GT(bricks().size(), before);
    for (std::size_t i = before; i < bricks().size(); ++i) {
        if (bricks()[i]->getBrickType() != BRICK_TYPE_BONUS_BALL) {
            EXPECT_EQ(bricks()[i]->getHp(), 11);
        }
    }
    ticks(24);  // the 0.4 s move
    for (std::size_t i = 0; i < firstRow.size(); ++i) {
        EXPECT_FLOAT_EQ(firstRow[i]->getSprite()->getPositionY(), ys[i] - 52) << i;
    }
    // The new row now stands where the first one stood.
    EXPECT_FLOAT_EQ(bricks()[before]->getSprite()->getPositionY(), ys[0]);
}

TEST_F(TurnTest, LowBonusBrickBreaksAtTheTurnEnd) {
    Monster* bonus = endTurnWithBonusBrickRaisedBy(0);
    ASSERT_NE(bonus, nullptr);
    EXPECT_FALSE(bricks().contains(bonus));
    EXPECT_FALSE(bonus->getSprite()->isVisible());
}

TEST_F(TurnTest, BonusBrickJustAboveTheLineStays) {
    Monster* bonus = endTurnWithBonusBrickRaisedBy(0.5f);
    ASSERT_NE(bonus, nullptr);
    EXPECT_TRUE(bricks().contains(bonus));
}

TEST_F(TurnTest, EachHintRestartsTheHandsOneLoop) {
    // A first run: the hint is counted 0 at scene start, so three turn ends show it.
    for (int turn = 0; turn < 3; ++turn) {
        HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
        _scene->gameDifficultControl();
        EXPECT_EQ(_scene->getPullHand()->getNumberOfRunningActions(), 1u) << turn;
    }
    EXPECT_EQ(_scene->getUsedPullCount(), 3);
}

TEST_F(TurnTest, BrokenBricksLeaveNothingBehindOverManyTurns) {
    std::function<std::size_t(const Node*)> subtree = [&](const Node* node) {
        std::size_t n = 1;
        for (const Node* child : node->getChildren()) n += subtree(child);
        return n;
    };
    // Everything but the live bricks (with the burst effect each keeps in the scene) and the balls.
    auto lasting = [&] {
        return subtree(_scene) - subtree(_scene->getBricks()) - bricks().size() - subtree(_scene->getBalls());
    };
    std::vector<std::size_t> counts;
    for (int turn = 0; turn < 12; ++turn) {
        tap(turn % 2 ? 100.0f : 220.0f, 300.0f);
        int t = 0;
        while (_scene->getGameState() == GAME_SHOOTING && t < 5000) {
            ticks(1);
            ++t;
        }
        ASSERT_NE(_scene->getGameState(), GAME_SHOOTING);
        // The bricks that came halfway down break as a hit would break them, so none reaches the ground.
        for (std::size_t i = 0; i < bricks().size();) {
            Monster* brick = bricks()[i];
            if (brick->getSprite()->getPositionY() < 260.0f) {
                brick->setHp(1);
                brick->controlHPAndLabel(true);
                bricks().erase(i);
            } else {
                ++i;
            }
        }
        ticks(150);  // every burst is over
        counts.push_back(lasting());
    }
    for (std::size_t i = 1; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[0]) << "turn " << i;
}

TEST_F(TurnTest, HintHandReturnsAtTurnEndsWhileItsCountIsAtMostTwo) {
    HelloWorldTestAccess::setUsedPullCount(_scene, 2);
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    _scene->gameDifficultControl();
    EXPECT_TRUE(_scene->getPullHand()->isVisible());
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("PULL_TUTORIAL"), 3);
    _scene->getPullHand()->stopAllActions();
    _scene->getPullHand()->setVisible(false);
    _scene->gameDifficultControl();
    EXPECT_FALSE(_scene->getPullHand()->isVisible());
    EXPECT_EQ(_scene->getUsedPullCount(), 3);
}

TEST_F(TurnTest, NoHitCounterRunsOnlyAboveEightyAndShowsSkipAfter241Ticks) {
    auto& list = bricks();
    while (!list.empty()) list.erase(list.size() - 1);
    HelloWorldTestAccess::setBrickHP(_scene, 80);
    _scene->bricksCollision();
    EXPECT_EQ(_scene->getNoHitTickCount(), 0);

    HelloWorldTestAccess::setBrickHP(_scene, 81);
    for (int i = 0; i < 240; ++i) _scene->bricksCollision();
    EXPECT_EQ(_scene->getNoHitTickCount(), 240);
    EXPECT_FALSE(_scene->getSkipItem()->isVisible());
    _scene->bricksCollision();
    EXPECT_TRUE(_scene->getSkipItem()->isVisible());
    EXPECT_EQ(_scene->getNoHitTickCount(), 0);
}
