// The game scene: every playfield object, the labels, the bottom bar, the aim guide, the tutorial and the
// title menu, with the state of one game.
#pragma once

#include <nlohmann/json.hpp>

#include "dialogs/LocalizedMessages.h"
#include "dialogs/UIEndGameDelegate.h"
#include "dialogs/UIPopUpDelegate.h"
#include "engine/base/RefList.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "playfield/BrickLookup.h"
#include "screens/UIBtnDelegate.h"
#include "screens/UIMenuDelegate.h"
#include "screens/UIResultDelegate.h"

class Balls;
class BallUnit;
class Bricks;
class Bullet;
class Monster;
class UIToastMessage;

enum Game_State {
    GAME_MENU = 0,
    GAME_READY = 1,
    GAME_SHOOTING = 2,
    GAME_CONTINUE = 3,
    GAME_PAUSE = 4,
    GAME_TURN_END = 5,
};

/** Tags of the bottom-bar buttons and of the overlays on the scene (found with the child-by-tag search). */
enum Scene_Tag : int {
    SCENE_TAG_MENU_BUTTON = 0,
    SCENE_TAG_SAVE_BUTTON = 1,
    SCENE_TAG_RESUME_BUTTON = 2,
    SCENE_TAG_DESTROY_BUTTON = 3,
    SCENE_TAG_SKIP_BUTTON = 4,
    SCENE_TAG_TITLE_MENU = 100,
    SCENE_TAG_PAUSE_OVERLAY = 101,
    SCENE_TAG_CONTINUE_DIALOG = 102,
    SCENE_TAG_RESULT_SCREEN = 103,
};

/** Tags of the yes/no questions the scene asks. */
enum Question_Tag : int { QUESTION_RESUME = 0, QUESTION_DESTROY = 1, QUESTION_QUIT = 2, QUESTION_SAVE = 3 };

class HelloWorld : public engine::Layer,
                   public UIBtnDelegate,
                   public UIMenuDelegate,
                   public UIEndGameDelegate,
                   public UIResultDelegate,
                   public UIPopUpDelegate {
  public:
    /** A new engine scene holding one game scene. */
    static engine::Scene* createScene();
    static HelloWorld* create();
    /** The kinds of rewarded advertisement the scene asks the host for, echoed in its answer. */
    static constexpr int kContinueAdKind = 0;
    static constexpr int kResumeAdKind = 1;

    HelloWorld();
    ~HelloWorld() override;

    /** Builds the whole scene; false only when the base layer cannot initialise. */
    bool init() override;

    // ---- touches and aiming
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    /** Direction (radians, step (−cos a, sin a)) of the slingshot pull from p1 to p2. */
    float getAnglePoint1(const engine::Vec2& p1, const engine::Vec2& p2);
    float getHypoWithVec2(const engine::Vec2& p1, const engine::Vec2& p2);
    void delayGameStart();
    /** The back key (the engine's key code 6); other keys do nothing. */
    virtual void onKeyReleased(int keyCode, engine::Event* event);

    // ---- the overlays' answers
    void doBtnItemClicked(UIBtn* overlay, BTN_TAG tag) override;
    void doBtnItemEndShowBannder() override;
    void doBtnItemVolumn(bool isSoundOff) override;
    void doMenuItemClicked(UIMenu* menu, MENU_TAG tag) override;
    void doEndGameItemClicked(UIEndGame* endGame, bool continueChosen) override;
    void doResultItemClicked(UIResult* result, RESULT_TAG tag) override;
    void doPopUpItemClicked(UIPopUp* popUp, bool isNo) override;

    // ---- the tick and the turn
    void onDraw(float dt);
    void gameDifficultControl();
    void scoreLabelSet();

    // ---- game over and the continue
    void checkGameOver();
    /** Whether a brick, lowered by `drop` (negative: down), reaches the game-over line. */
    bool isBrickAtGameOverLine(float drop) const;
    void gameOverControlFunc();
    void retryFunc();

    // ---- the host's answers to a rewarded advertisement (kind 0: the continue, any other: the resume)
    /** Both alike. Kind 0 grants the continue once per game over (later answers, and answers behind the
        result screen, are logged and ignored); another kind rebuilds the scene from the saved game 0.1 s
        later, only when this scene asked for it. */
    void successRewardAd(int kind);
    void failedRewardAd(int kind);

    // ---- ball-brick collision
    void bricksCollision();
    bool intersectsRect(engine::Sprite* ballSprite, engine::Sprite* brickSprite, BallUnit* ball);
    bool intersectCircle(engine::Sprite* ballSprite, engine::Sprite* otherSprite, BallUnit* ball);
    void collisionCalculation(BallUnit* ball, Monster* brick, int hitIndex, bool bonus);
    void intersectBricksTempCircle(BallUnit* ball, Monster* brick, int side);

    // ---- bumpers
    void bulletCollision();

    // ---- perfect clear and tutorial
    /** Builds the twenty hidden flower bursts and the hidden "Perfect" caption; empties the bonus queue. */
    void perfectEffect();
    /** Ends the celebration: stops the bursts and hides the caption. */
    void offParticleExp();
    void offTutorial(engine::Node* node, int step);

    // ---- in-game actions
    /** The bottom-bar buttons' callback; the sender's tag tells which button. */
    void menuCloseCallback(engine::Ref* sender);
    void clickedPauseBtn();
    /** The answer to the resume (tag 0) and destroy (tag 1) questions; `yes` is 1 for YES, 0 for NO. */
    void alertAction(int tag, int yes);
    void alertExeBallDestroy();
    void alertExeReplaceScene();
    /** The share screenshot's completion: hands the picture to the host's share. */
    void afterCaptured(bool succeeded, const std::string& path);

    // ---- read access for tests and the state dump
    int getGameState() const { return _gameState; }
    int getPrevGameState() const { return _prevGameState; }
    float getFireAngle() const { return _fireAngle; }
    int getBrickHP() const { return _brickHP; }
    int getTotalBallCount() const { return _totalBallCount; }
    int getVolleyBallCount() const { return _volleyBallCount; }
    /** Balls of the running volley made so far: launched ones and those bonus bricks made. */
    int getFiredBallCount() const { return _firedBallCount; }
    /** Balls of the running volley launched from the launch point; the volley launches exactly
        `getVolleyBallCount()`. */
    int getLaunchedBallCount() const { return _launchedBallCount; }
    int getReturnedBallCount() const { return _returnedBallCount; }
    int getNoHitTickCount() const { return _noHitTickCount; }
    int getUsedPullCount() const { return _usedPullCount; }
    float getGroundY() const { return _groundY; }
    float getBrickHeight() const { return _brickHeight; }
    bool getIsRetryUsed() const { return _isRetryUsed; }
    bool getIsPauseShown() const { return _isPauseShown; }
    bool getIsResultShown() const { return _isResultShown; }
    bool getIsTutorialOn() const { return _isTutorialOn; }
    bool getIsTouchBegan() const { return _isTouchBegan; }
    engine::Sprite* getBallSprite() const { return _ballSprite; }
    engine::Sprite* getNextBallSprite() const { return _nextBallSprite; }
    engine::Label* getBallCountLabel() const { return _ballCountLabel; }
    engine::Label* getScoreLabel() const { return _scoreLabel; }
    engine::MenuItemSprite* getSkipItem() const { return _skipItem; }
    engine::Menu* getButtonMenu() const { return _buttonMenu; }
    engine::DrawNode* getGuideDraw() const { return _guideDraw; }
    engine::DrawNode* getTouchDraw() const { return _touchDraw; }
    engine::Sprite* getPullHand() const { return _pullHand; }
    Balls* getBalls() const { return _balls; }
    Bricks* getBricks() const { return _bricks; }
    Bullet* getBullet() const { return _bullet; }
    /** The scene's state for the automation dump. */
    nlohmann::ordered_json dumpState() const;

  private:
    /** Tests and benchmarks reach the private fields through this one door. */
    friend struct HelloWorldTestAccess;

    void buildBottomBar();
    void buildBricks();
    /** The resume of a saved game: adopts the restored bricks and counters and moves `launchX` to the
        saved launch point; false (nothing built) when no brick came back. */
    bool buildBricksFromSave(float& launchX);
    void buildPullHand();
    void buildTutorial();
    /** The 20 white dots of the aim guide for angle a and length L from origin O. */
    void drawGuide(float angle, float length, const engine::Vec2& origin);
    /** The short upright guide above the resting ball. */
    void drawRestingGuide();
    /** The collision pass for one flying ball: every brick of the list in order (the plain walk), or only
        those the brick lookup finds near it, in the same order, with the same outcome. */
    void collideWithEveryBrick(BallUnit* ball, bool& hit);
    void collideWithNearBricks(BallUnit* ball, bool& hit);
    /** The pass's near test: the brick's centre within twice the ball's width `bw` on both axes. */
    static bool isNearBall(BallUnit* ball, Monster* brick, float bw);
    /** One near brick's contact test and response; sets `hit` on a contact. True when the ball tests
        no more bricks in this pass. */
    bool collideWithBrick(BallUnit* ball, Monster* brick, int& hitIndex, bool& hit);
    /** The continue's set-back: which bricks come back and where, into PlayerStatus's retry lists. */
    void planRetryBricks();
    /** The centre of the visible area, where the overlays and questions stand. */
    static engine::Vec2 getVisibleCentre();
    /** Takes the continue dialog off the scene, if it is there ("endGame != NULL" in the log). */
    void closeContinueDialog();
    /** Opens the result screen (state GAME_PAUSE, tag 103, z 1) named `name`. */
    void showResultScreen(const std::string& name);
    /** Replaces this scene by a new game scene with the 0.6 s zoom-and-flip and drops unused textures. */
    void replaceWithNewScene();
    /** Asks `text` with the yes/no dialog (z 10, the scene as listener) tagged `tag`, named `name`. */
    void showQuestion(int tag, const char* text, const std::string& name = "");
    /** Shows `message` in the player's language on the toast. */
    void showToast(Localized_Message message);
    /** Captures the screen to "screenshot1.png" and shares it when the capture is done. */
    void captureForShare();
    /** The save question's YES: the counters and the bricks to the saved game, and the toast that says
        whether it worked. */
    void saveCurrentState();
    /** The celebration of an emptied field: sting, jingle, bursts and caption, ended 4 s later. */
    void startPerfectClear();
    /** Puts the ball-count label beside the resting ball, on the side where it fits. */
    void placeBallCountLabel();
    /** Shows the hint hand again at a turn end and counts it. */
    void runPullHint();
    /** The hint hand's endless pull: down 100 in 1 s, a pause, back above the resting ball. */
    void runPullHandLoop();
    /** A "PULL" caption above a hand sprite. */
    void addHandCaption(engine::Sprite* hand, float fontSize, const std::string& name);

    engine::Sprite* _ballSprite = nullptr;
    engine::Sprite* _nextBallSprite = nullptr;
    Balls* _balls = nullptr;
    Bricks* _bricks = nullptr;
    Bullet* _bullet = nullptr;
    engine::DrawNode* _guideDraw = nullptr;
    engine::DrawNode* _touchDraw = nullptr;
    engine::Label* _scoreLabel = nullptr;
    engine::Label* _ballCountLabel = nullptr;
    int _gameState = GAME_MENU;
    int _prevGameState = GAME_SHOOTING;
    float _fireAngle = 0.0f;
    bool _isDelayGameStart = false;
    bool _isFired = false;
    float _brickGap = 0.0f;
    int _brickHP = 0;
    float _ballSpeed = 0.0f;
    int _brickParticleCount = 0;
    engine::Vec2 _touchBeganPos;
    bool _isResultShown = false;
    bool _isAimMoved = false;
    bool _isRetryUsed = false;
    bool _isPauseShown = false;
    // The turn end's bricks reach the game-over line once their move is over: the test that follows
    // ends the game, and no volley may leave before it.
    bool _isGameOverDue = false;
    // A game over's continue dialog is open and has not been answered by the host.
    bool _isContinueOffered = false;
    // Resume advertisements this scene asked for that the host has not answered yet.
    int _resumeAdsAsked = 0;
    int _fireTick = 0;
    int _firedBallCount = 0;
    int _launchedBallCount = 0;
    int _returnedBallCount = 0;
    int _totalBallCount = 0;
    int _volleyBallCount = 0;
    float _brickHeight = 0.0f;
    float _groundY = 0.0f;
    float _retryRowFactor = 0.0f;
    int _retryRowCount = 0;
    int _maxCollisionBallCount = 0;
    int _skipNoHitTicks = 0;
    bool _isBallDestroy = false;
    int _noHitTickCount = 0;
    engine::MenuItemSprite* _skipItem = nullptr;
    int _skipMinBrickHP = 0;
    engine::RefList<BallUnit> _ballsToMake;
    engine::Sprite* _pullHand = nullptr;
    int _usedPullCount = 0;
    UIToastMessage* _toast = nullptr;
    engine::Sprite* _tutorialCircle = nullptr;
    engine::Sprite* _tutorialHand = nullptr;
    bool _isTutorialOn = false;
    bool _isTouchBegan = false;
    engine::RefList<engine::ParticleSystem> _perfectParticles;

    engine::Menu* _buttonMenu = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchListener;

    BrickLookup _brickLookup;
    std::vector<std::uint32_t> _nearBricks;
    // Tests compare the lookup with the plain walk of the whole list.
    bool _isPlainBrickWalk = false;
};

/** The most recently constructed game scene. */
extern HelloWorld* currentScene;
