// Game over: the line, the continue's set-back, the continue dialog and the result screen, the reward
// answers and when the test acts.
#include "dialogs/UIEndGame.h"
#include "platform/DeviceServices.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "screens/UIResult.h"
#include "tests/scene/HelloWorldTestAccess.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {
// With the 320 × 480 view: the ground line, the brick height, and where a square brick's lower edge
// touches the game-over line (groundY + h/2).
constexpr float kGroundY = 40;
constexpr float kBrick = 48;
constexpr float kAtTheLine = kGroundY + kBrick;
// The set-back's rows are 52 apart.
constexpr float kRow = 52;
}  // namespace

class GameOverTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        _scene = startGame();
        clearField();
    }

    RefList<Monster>& bricks() { return _scene->getBricks()->getBrickList(); }

    void clearField() { clearBricks(_scene); }
    /** A square brick of 10 hit points centred at (x, y), listed after the others. */
    Monster* addBrick(float x, float y) {
        return SceneTest::addBrick(_scene, Vec2(x, y), BRICK_TYPE_SQUARE, 10);
    }
    /** The turn end's state and the test that follows it. */
    void checkAtTurnEnd() {
        HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
        _scene->checkGameOver();
    }
    /** A field whose front brick is at the line, then the game over. */
    void gameOver() {
        addBrick(30, kAtTheLine);
        addBrick(30, kAtTheLine + kRow);
        checkAtTurnEnd();
    }
    UIEndGame* endGame() const { return dynamic_cast<UIEndGame*>(_scene->getChildByTag(102)); }
    UIResult* result() const { return dynamic_cast<UIResult*>(_scene->getChildByTag(103)); }
    static int hostCalls(const std::string& method) {
        int n = 0;
        for (const HostCall& call : HostCallRecord::getInstance().getCalls()) n += call.method == method;
        return n;
    }
    static bool played(const std::string& file) {
        for (const EffectPlay& play : AudioEngine::getInstance().getEffectRecord()) {
            if (play.file == file) return true;
        }
        return false;
    }
    /** Taps a button of the continue dialog and waits out its leave move, after which it answers. */
    void answerDialog(int buttonTag) {
        Node* button = endGame()->getPanel()->getChildByTag(buttonTag);
        const Vec2 at = endGame()->getPanel()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
        ticks(secondsToTicks(UIEndGame::kLeaveSeconds));
    }

    HelloWorld* _scene = nullptr;
};

TEST_F(GameOverTest, TheGameEndsWhenALowerEdgeReachesTheLineNotBefore) {
    struct Case {
        float y;
        bool over;
    };
    for (const Case c : {Case{kAtTheLine, true}, Case{kAtTheLine + 0.5f, false}}) {
        clearField();
        addBrick(300, 400);  // the walk looks at every brick, not only the first
        addBrick(30, c.y);
        checkAtTurnEnd();
        EXPECT_EQ(_scene->getGameState(), c.over ? GAME_CONTINUE : GAME_READY) << c.y;
        EXPECT_EQ(endGame() != nullptr, c.over) << c.y;
        if (endGame()) endGame()->removeFromParent();
    }
}

TEST_F(GameOverTest, SetBackKeepsTheLowRowsAndLiftsThemByHowFarTheFrontCame) {
    // The top row's line is at 416 and rows are 52 apart, so the bands' limits lie at 254.8, 202.8 and
    // 150.8; each case is a column from the front brick up to the top of the field.
    struct Case {
        float front;
        std::vector<float> kept;
        float lift;
    };
    const Case cases[] = {
        {300, {300, 352}, 0},                // not even 3.1 rows down: everything stays where it is
        {220, {220, 272}, kRow},             // rows at or below 312 come back one row higher
        {170, {170, 222}, 2 * kRow},         // at or below 260, two rows higher
        {44, {44, 96, 148, 200}, 3 * kRow},  // at or below 208, three rows higher; three rows vanish
    };
    for (const Case& c : cases) {
        clearField();
        for (float y = c.front; y <= 356; y += kRow) addBrick(30, y);
        _scene->gameOverControlFunc();
        PlayerStatus* player = PlayerStatus::sharedInstance();
        ASSERT_EQ(player->retryBricks.size(), c.kept.size()) << c.front;
        ASSERT_EQ(player->retryPositions.size(), c.kept.size()) << c.front;
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(player->retryBricks[i], bricks()[i]) << c.front;
            EXPECT_FLOAT_EQ(player->retryBricks[i]->getSprite()->getPositionY(), c.kept[i]) << c.front;
            EXPECT_EQ(player->retryPositions[i], Vec2(30, c.kept[i] + c.lift)) << c.front;
        }
        endGame()->removeFromParent();
    }
}

TEST_F(GameOverTest, FirstGameOverOffersTheContinueAndStoresANewBestAtOnce) {
    PlayerStatus::sharedInstance()->setScore(7);
    gameOver();
    EXPECT_EQ(_scene->getGameState(), GAME_CONTINUE);
    ASSERT_NE(endGame(), nullptr);
    EXPECT_EQ(endGame()->getLocalZOrder(), 1);
    EXPECT_EQ(endGame()->getPosition(), Vec2(160, 240));
    EXPECT_EQ(endGame()->getDelegate(), _scene);
    EXPECT_TRUE(played("sounds/gameover.mp3"));
    // Stored before the player has chosen anything.
    EXPECT_EQ(PlayerStatus::sharedInstance()->getBestScore(), 7);
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("BEST_SCORE"), 7);
    const HostCall& last = HostCallRecord::getInstance().getCalls().back();
    EXPECT_EQ(last.method, "updateTopScoreLeaderboard");
    EXPECT_EQ(last.args, std::vector<NativeArgument>{7});
}

TEST_F(GameOverTest, ScoreNotAboveTheBestLeavesTheStoredBestAlone) {
    PlayerStatus::sharedInstance()->setBestScore(9);
    PlayerStatus::sharedInstance()->setScore(9);
    gameOver();
    EXPECT_FALSE(SettingsStore::getInstance().hasKey("BEST_SCORE"));
}

TEST_F(GameOverTest, SuccessAndFailureAlikeGrantTheContinue) {
    for (const bool success : {true, false}) {
        TearDown();
        SetUp();
        gameOver();
        Monster* front = bricks()[0];
        answerDialog(UIEndGame::kContinueButtonTag);
        EXPECT_EQ(hostCalls("showRewardAd"), 1);
        ASSERT_NE(endGame(), nullptr) << "the dialog stays until the host answers";
        if (success) {
            _scene->successRewardAd(0);
        } else {
            _scene->failedRewardAd(0);
        }
        EXPECT_EQ(endGame(), nullptr) << success;
        EXPECT_EQ(_scene->getGameState(), GAME_READY) << success;
        EXPECT_TRUE(_scene->getIsRetryUsed()) << success;
        EXPECT_TRUE(PlayerStatus::sharedInstance()->getIsRetryUsed()) << success;
        ASSERT_EQ(bricks().size(), 2u) << success;
        EXPECT_EQ(bricks()[0], front);
        EXPECT_FLOAT_EQ(front->getSprite()->getPositionY(), kAtTheLine + 3 * kRow) << success;
        EXPECT_EQ(front->getParent(), _scene->getBricks());
        EXPECT_TRUE(PlayerStatus::sharedInstance()->retryBricks.empty());
        EXPECT_FLOAT_EQ(_scene->getFireAngle(), 1.5707964f);
        EXPECT_EQ(_scene->getGuideDraw()->getShapeCount(), 20u);
    }
}

TEST_F(GameOverTest, RowsTakenAwayByTheContinueTakeTheirBurstEffectsAlong) {
    addBrick(30, 44);
    Monster* top = addBrick(30, 356);
    ParticleSystem* burst = top->getParticle();
    ASSERT_EQ(burst->getParent(), _scene);
    checkAtTurnEnd();
    _scene->successRewardAd(0);
    EXPECT_EQ(bricks().size(), 1u);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(bricks()[0]->getParticle()->getParent(), _scene);
}

TEST_F(GameOverTest, AfterAContinueNewRowsAreThreeHitPointsWeakerAboveTen) {
    struct Case {
        int brickHP;
        int nextRow;
    };
    for (const Case c : {Case{20, 18}, Case{11, 9}, Case{10, 11}, Case{5, 6}}) {
        TearDown();
        SetUp();
        HelloWorldTestAccess::setBrickHP(_scene, c.brickHP);
        gameOver();
        _scene->successRewardAd(0);
        // The next turn end raises the hit points by one for its new row.
        HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
        _scene->gameDifficultControl();
        EXPECT_EQ(_scene->getBrickHP(), c.nextRow) << c.brickHP;
        // The bricks already on the field keep theirs.
        EXPECT_EQ(bricks()[0]->getHp(), 10) << c.brickHP;
    }
}

TEST_F(GameOverTest, OnlyTheFirstAnswerToAGameOverActs) {
    gameOver();
    answerDialog(UIEndGame::kContinueButtonTag);
    answerDialog(UIEndGame::kContinueButtonTag);
    EXPECT_EQ(hostCalls("showRewardAd"), 2) << "each request goes to the host";
    _scene->successRewardAd(0);
    ASSERT_EQ(bricks().size(), 2u);
    const float y = bricks()[0]->getSprite()->getPositionY();
    _scene->failedRewardAd(0);
    EXPECT_EQ(bricks().size(), 2u) << "a second restore with empty lists would wipe the field";
    EXPECT_FLOAT_EQ(bricks()[0]->getSprite()->getPositionY(), y);
    EXPECT_EQ(_scene->getGameState(), GAME_READY);
}

TEST_F(GameOverTest, EndGameShowsTheResultAndALateAnswerIsIgnored) {
    PlayerStatus::sharedInstance()->setScore(4);
    gameOver();
    answerDialog(UIEndGame::kEndButtonTag);
    EXPECT_EQ(endGame(), nullptr);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(_scene->getGameState(), GAME_PAUSE);
    EXPECT_TRUE(_scene->getIsResultShown());
    _scene->successRewardAd(0);
    EXPECT_EQ(_scene->getGameState(), GAME_PAUSE);
    EXPECT_FALSE(_scene->getIsRetryUsed());
    EXPECT_EQ(bricks().size(), 2u);
    EXPECT_FLOAT_EQ(bricks()[0]->getSprite()->getPositionY(), kAtTheLine);
}

TEST_F(GameOverTest, SecondGameOverGoesStraightToTheResultScreen) {
    PlayerStatus::sharedInstance()->setScore(12);
    gameOver();
    _scene->successRewardAd(0);
    clearField();
    PlayerStatus::sharedInstance()->setScore(15);
    gameOver();
    EXPECT_EQ(endGame(), nullptr);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(_scene->getGameState(), GAME_PAUSE);
    EXPECT_FALSE(_scene->getIsPauseShown());
    EXPECT_TRUE(_scene->getIsResultShown());
    EXPECT_EQ(result()->getLocalZOrder(), 1);
    EXPECT_EQ(result()->getDelegate(), _scene);
    auto* title = dynamic_cast<Label*>(result()->getTitleBar()->getChildren().front());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Game Result");
    EXPECT_EQ(SettingsStore::getInstance().getIntegerForKey("BEST_SCORE"), 15);
    EXPECT_EQ(hostCalls("updateTopScoreLeaderboard"), 3);  // the scene build and both game overs
}

TEST_F(GameOverTest, TheTestRuns0Point4SecondsAfterTheTurnEnd) {
    addBrick(30, kAtTheLine + kRow);  // one row step above the line: the turn's move brings it down
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    _scene->gameDifficultControl();
    ticks(23);
    EXPECT_EQ(_scene->getGameState(), GAME_TURN_END);
    ticks(1);
    EXPECT_EQ(_scene->getGameState(), GAME_CONTINUE);
}

TEST_F(GameOverTest, ATurnEndThatBringsABrickToTheLineEndsTheGameWhateverIsTappedDuringTheWait) {
    // A brick one row step above the line: the turn's move brings it there. The player taps as fast as
    // the touches come; none of them may fire a volley that would put the test off to a later turn.
    addBrick(30, kAtTheLine + kRow);
    PlayerStatus::sharedInstance()->setScore(7);
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    _scene->gameDifficultControl();
    for (int tick = 0; tick < 22; tick += 2) {
        tap(160, 300);
        ASSERT_NE(_scene->getGameState(), GAME_SHOOTING) << "a volley left at tick " << tick;
        ticks(2);
    }
    EXPECT_EQ(_scene->getGameState(), GAME_TURN_END);
    ticks(2);
    EXPECT_EQ(_scene->getGameState(), GAME_CONTINUE) << "0.4 s after the turn end, as without the taps";
    ASSERT_NE(endGame(), nullptr);
    const HostCall& last = HostCallRecord::getInstance().getCalls().back();
    EXPECT_EQ(last.method, "updateTopScoreLeaderboard");
    EXPECT_EQ(last.args, std::vector<NativeArgument>{8})
        << "the score of the turn that brought the brick down";
    EXPECT_FLOAT_EQ(bricks()[0]->getSprite()->getPositionY(), kAtTheLine);
}

TEST_F(GameOverTest, AVolleyFiredDuringTheWaitBeforeNoGameOverFliesOn) {
    // Two row steps above the line: after the move the brick still stands clear of it.
    addBrick(30, kAtTheLine + 2 * kRow);
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    _scene->gameDifficultControl();
    ticks(6);
    tap(160, 300);
    ASSERT_EQ(_scene->getGameState(), GAME_SHOOTING);
    ticks(2);
    RefList<BallUnit>& balls = _scene->getBalls()->getBallList();
    ASSERT_FALSE(balls.empty());
    const Vec2 early = balls[0]->getSprite()->getPosition();
    ticks(26);  // the test falls due among these
    EXPECT_EQ(_scene->getGameState(), GAME_SHOOTING) << "the test leaves a volley in flight alone";
    EXPECT_GT(balls[0]->getSprite()->getPositionY(), early.y) << "the volley froze";
    EXPECT_EQ(endGame(), nullptr);
}

TEST_F(GameOverTest, AVolleyFiredDuringTheWaitIsLeftToItsOwnTurnEnd) {
    addBrick(30, kAtTheLine);
    HelloWorldTestAccess::setGameState(_scene, GAME_SHOOTING);
    _scene->checkGameOver();
    ticks(5);
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);
    ticks(5);
    EXPECT_EQ(_scene->getGameState(), GAME_TURN_END) << "no test waits: the volley's turn end schedules one";
    EXPECT_EQ(endGame(), nullptr);
}

TEST_F(GameOverTest, APauseDuringTheWaitDefersTheTestUntilTheTurnEndIsBack) {
    addBrick(30, kAtTheLine);
    HelloWorldTestAccess::setGameState(_scene, GAME_PAUSE);
    _scene->checkGameOver();
    ticks(30);
    EXPECT_EQ(_scene->getGameState(), GAME_PAUSE);
    EXPECT_EQ(endGame(), nullptr);
    HelloWorldTestAccess::setGameState(_scene, GAME_TURN_END);  // the overlay closes
    ticks(1);
    EXPECT_EQ(_scene->getGameState(), GAME_CONTINUE);
    ticks(5);
    EXPECT_EQ(hostCalls("updateTopScoreLeaderboard"), 2) << "the deferred test ran once";
}

TEST_F(GameOverTest, AResumeAnswerRebuildsTheScene0Point1SecondsLaterOnlyWhenAsked) {
    HelloWorld* before = _scene;
    _scene->successRewardAd(1);
    ticks(30);
    EXPECT_EQ(currentScene, before) << "no resume was asked";

    addBrick(30, 300);
    PlayerStatus::sharedInstance()->setSavedScore(42);
    ASSERT_TRUE(
        PlayerStatus::sharedInstance()->saveCurrentStatePreference(_scene->getBricks()->getBrickList()));
    _scene->alertAction(QUESTION_RESUME, 1);  // YES to the resume question asks the host
    _scene->failedRewardAd(1);
    ticks(5);
    EXPECT_EQ(currentScene, before);
    EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsResumeStart());
    ticks(1);
    EXPECT_NE(currentScene, before);
    EXPECT_TRUE(Director::getInstance().isInTransition());
    // The new scene was built to resume: it took the saved game, and the flag down again.
    EXPECT_EQ(currentScene->getScoreLabel()->getString(), "42");
    EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsResumeStart());
}

TEST_F(GameOverTest, PlayAgainOnTheResultScreenStartsANewScene) {
    gameOver();
    answerDialog(UIEndGame::kEndButtonTag);
    HelloWorld* before = _scene;
    _scene->doResultItemClicked(result(), RESULT_TAG_LEADERBOARD);
    EXPECT_EQ(hostCalls("showLeaderboards"), 1);
    EXPECT_EQ(currentScene, before);
    _scene->doResultItemClicked(result(), RESULT_TAG_RETRY);
    EXPECT_NE(currentScene, before);
    EXPECT_EQ(currentScene->getGameState(), GAME_MENU);
    EXPECT_FALSE(currentScene->getIsRetryUsed());
}
