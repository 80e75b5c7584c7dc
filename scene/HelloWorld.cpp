// Construction and initial layout of the game scene.
#include "scene/HelloWorld.h"

#include "dialogs/UIToastMessage.h"
#include "engine/actions/Action.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/services/AudioEngine.h"
#include "persistence/PlayerStatus.h"
#include "platform/DeviceServices.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Bullet.h"
#include "playfield/Monster.h"
#include "screens/UIMenu.h"

using namespace engine;

// Builds a playable game scene and lays out its parts. createScene() wraps a new layer, whose
// init() loads the images, sets the starting values and adds bars, bricks, balls, menu, listeners
// and hint hands. Later steps lean on earlier ones: a resumed game writes to the bottom bar's
// score label and chooses where the ball sprite stands, and the hint hand's loop is aimed from
// that sprite. Saved progress, and the wish to resume it, come from the shared PlayerStatus. The
// hands then move as endless actions, and the tutorial's loop calls offTutorial() to change its
// caption.
HelloWorld* currentScene = nullptr;

Scene* HelloWorld::createScene() {
    Scene* scene = Scene::create();
    HelloWorld* layer = HelloWorld::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

HelloWorld* HelloWorld::create() {
    return engine::createAutoreleased<HelloWorld>();
}

HelloWorld::HelloWorld() {
    currentScene = this;
}

HelloWorld::~HelloWorld() {
    removeAllChildren();
    unschedule("onDraw");
    // A replacement scene is constructed while the old one still exists and has by then taken
    // currentScene. The comparison keeps the old scene's destructor from clearing the newer
    // pointer.
    if (currentScene == this) currentScene = nullptr;
}

bool HelloWorld::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const float W = visible.width, H = visible.height, ox = origin.x, oy = origin.y;

    SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/image.plist");
    _brickHeight = Sprite::createWithSpriteFrameName("brick.png")->getContentSize().height;
    // The ground line is the top edge of the bottom bar. The bar's centre is placed at half its
    // height, so a bar 40 high spans 0 to 40 and _groundY is 40.
    _groundY = Sprite::createWithSpriteFrameName("menu_bar.png")->getContentSize().height;

    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->loadPreference();
    AudioEngine::getInstance().stopBackgroundMusic(false);
    AudioEngine::getInstance().playEffect("sounds/intro.mp3", false, 1.0f, 0.0f, 1.0f);
    DeviceServices::updateTopScore(player->getScore());

    _gameState = GAME_MENU;
    _prevGameState = GAME_SHOOTING;
    _brickGap = 2.0f;
    _brickHP = 10;
    _ballSpeed = 8.0f;
    _brickParticleCount = 100;
    _totalBallCount = _volleyBallCount = _brickHP;
    _fireTick = _firedBallCount = _launchedBallCount = _returnedBallCount = 0;
    _retryRowFactor = 4.0f;
    _retryRowCount = 3;
    _maxCollisionBallCount = 120;
    _skipNoHitTicks = 240;
    _skipMinBrickHP = 80;
    _isDelayGameStart = _isFired = _isResultShown = _isAimMoved = _isRetryUsed = _isPauseShown = false;

    buildBottomBar();

    Sprite* topBar = Sprite::createWithSpriteFrameName("menu_bar.png");
    topBar->setPosition(W / 2.0f + ox, H + oy - topBar->getContentSize().height / 2.0f);
    addChild(topBar);
    Label* title = Label::createWithTTF("Zantic", "fonts/Marker Felt.ttf", H / 12.0f * 0.6f);
    title->setTextColor(Color4B::WHITE);
    title->enableBold();
    title->setPosition(W / 2.0f + ox, topBar->getPositionY());
    addChild(title);

    float launchX = W / 2.0f + ox;
    // A save is tried only when PlayerStatus asks for it. If no brick comes back, launchX is still
    // the middle and the counters still hold a new game's values, so buildBricks() can follow as
    // usual.
    if (!player->getIsResumeStart() || !buildBricksFromSave(launchX)) buildBricks();
    for (Monster* brick : _bricks->getBrickList()) brick->getParticle()->setLocalZOrder(1);

    _ballSprite = Sprite::createWithSpriteFrameName("ball.png");
    const float ballHeight = _ballSprite->getContentSize().height;
    // Half the ball's height is added so that it rests on the line: with the ground at 40 and a
    // ball 14 high, the centre is at 47.
    _ballSprite->setPosition(launchX, _groundY + ballHeight / 2.0f);
    addChild(_ballSprite, 1);
    _nextBallSprite = Sprite::createWithSpriteFrameName("ball.png");
    _nextBallSprite->setPosition(_ballSprite->getPosition());
    _nextBallSprite->setVisible(false);
    addChild(_nextBallSprite, 1);

    _balls = Balls::create(Vec2(launchX, H / 12.0f + 4.0f + 40.0f), 1, _ballSpeed, true, Color4B::WHITE, 1,
                           _groundY);
    _balls->setFirstContactPos(Vec2(launchX, _groundY + ballHeight / 2.0f));
    // A volley recalled before any ball has landed starts the next one from here, not from the ground
    // line itself (where every ball would land on its first step).
    _balls->setTempSavePos(_ballSprite->getPosition());
    addChild(_balls);

    _bullet = Bullet::create();
    addChild(_bullet, 1);

    _touchDraw = DrawNode::create(2.0f);
    addChild(_touchDraw, 1);
    _guideDraw = DrawNode::create(2.0f);
    addChild(_guideDraw, 1);

    _ballCountLabel = Label::createWithTTF("X" + std::to_string(_totalBallCount), "fonts/arial.ttf", 16);
    _ballCountLabel->setTextColor(Color4B(210, 12, 187, 255));
    _ballCountLabel->enableBold();
    placeBallCountLabel();
    addChild(_ballCountLabel, 1);

    UIMenu* menu = UIMenu::create();
    menu->setPosition(W / 2.0f + ox, H / 2.0f + oy);
    menu->setDelegate(this);
    addChild(menu, 1, SCENE_TAG_TITLE_MENU);

    _touchListener = EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _touchListener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _touchListener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _touchListener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(_touchListener.get(), this);

    // The destructor stops the tick by this name, so both strings must stay the same. The callback
    // holds a bare pointer to the scene.
    schedule([this](float dt) { onDraw(dt); }, kTickSeconds, Node::kRepeatForever, 0.0f, "onDraw");

    EventListenerKeyboard* keyListener = EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](int keyCode, Event* e) { onKeyReleased(keyCode, e); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(keyListener, this);

    _toast = UIToastMessage::create();
    _toast->setPosition(W / 2.0f + ox, H / 2.0f + oy);
    addChild(_toast, 100);

    // Both hands depend on these stored values, so they are loaded first. buildPullHand() must
    // also come before buildTutorial(), which sets the tutorial flag: the other way round, a
    // first-time player would see both hands moving at once.
    player->loadTutorial();
    buildPullHand();
    if (!player->getIsUsedTutorial()) buildTutorial();
    perfectEffect();
    return true;
}

// Places the buttons inward from both edges by their own widths. With W 320, no offset and widths
// of 40, destroy stands at 40, save at 40 + 40 + 20 - 2 = 98, menu at 280 and retry at 280 - 40 -
// 20 + 2 = 222. Must run before buildBricksFromSave(), which updates the score label made here.
void HelloWorld::buildBottomBar() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const float W = visible.width, ox = origin.x;

    Sprite* bottomBar = Sprite::createWithSpriteFrameName("menu_bar.png");
    bottomBar->setPosition(W / 2.0f + ox, bottomBar->getContentSize().height / 2.0f);
    addChild(bottomBar, 1);

    auto makeItem = [this](const char* frame, int tag) {
        MenuItemSprite* item = MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame),
                                                      Sprite::createWithSpriteFrameName(frame),
                                                      [this](Ref* sender) { menuCloseCallback(sender); });
        item->setTag(tag);
        return item;
    };
    // menuCloseCallback() switches on these tags, so they must match Scene_Tag. Tag 2, the button
    // with the retry picture, is the one that asks to resume the saved game.
    MenuItemSprite* menuItem = makeItem("menu.png", 0);
    MenuItemSprite* destroyItem = makeItem("destroy.png", 3);
    MenuItemSprite* saveItem = makeItem("save.png", 1);
    MenuItemSprite* retryItem = makeItem("retry.png", 2);
    _skipItem = makeItem("skip.png", SCENE_TAG_SKIP_BUTTON);

    const float wm = menuItem->getContentSize().width;
    const float wd = destroyItem->getContentSize().width;
    const float ws = saveItem->getContentSize().width;
    menuItem->setPosition(W + ox - wm, menuItem->getContentSize().height / 2.0f + 3.0f);
    const float rowY = menuItem->getPositionY();
    destroyItem->setPosition(ox + wm, rowY);
    saveItem->setPosition(destroyItem->getPositionX() + ws + wd / 2.0f - 2.0f, rowY);
    retryItem->setPosition(menuItem->getPositionX() - ws - wd / 2.0f + 2.0f, rowY);
    _skipItem->setVisible(false);
    _skipItem->setPosition(
        _skipItem->getContentSize().width / 2.0f + ox,
        saveItem->getPositionY() + saveItem->getContentSize().height + _skipItem->getContentSize().height);

    _buttonMenu = Menu::createWithItems({menuItem, saveItem, retryItem, destroyItem, _skipItem});
    _buttonMenu->setPosition(0.0f, 0.0f);
    addChild(_buttonMenu);

    Label* skipLabel = Label::createWithSystemFont("Skip", "res/arial.ttf", 15, Size::ZERO,
                                                   TextHAlignment::CENTER, TextVAlignment::CENTER);
    const Size skipSize = _skipItem->getContentSize();
    skipLabel->setPosition(skipSize.width / 2.0f, skipSize.height * 1.2f);
    _skipItem->addChild(skipLabel, 0, "LabelPull");

    _scoreLabel =
        Label::createWithTTF(std::to_string(PlayerStatus::sharedInstance()->getScore()), "fonts/arial.ttf",
                             Director::getInstance().getVisibleSize().height / 12.0f * 0.6f);
    _scoreLabel->setTextColor(Color4B::WHITE);
    _scoreLabel->enableBold();
    _scoreLabel->setPosition(W / 2.0f + ox, bottomBar->getPositionY());
    addChild(_scoreLabel);
}

void HelloWorld::buildBricks() {
    const Size brickSize = Sprite::createWithSpriteFrameName("brick.png")->getContentSize();
    _bricks = Bricks::create(Vec2(brickSize.width, brickSize.height), _brickHP, _brickHP, _brickGap,
                             Color3B(255, 0, 0), _brickParticleCount, 6, ARRANGEMENT_SQUARE, this,
                             _brickHeight, false);
    addChild(_bricks);
}

// PlayerStatus reads the save and leaves its bricks in restoredBricks; this method then takes over
// the counters, puts the bricks into a new Bricks and sets launchX for the ball sprites that
// init() makes next. When it returns false, launchX and the scene's counters are untouched.
bool HelloWorld::buildBricksFromSave(float& launchX) {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->loadCurrentStatePreference(this);
    // Tried once: whatever came back, a later scene must not resume again without being asked.
    player->setIsResumeStart(false);
    if (player->restoredBricks.empty()) return false;

    _brickHP = player->getBrickHP();
    _totalBallCount = _volleyBallCount = player->getTotalBallCount();
    player->setScore(player->getSavedScore());
    _scoreLabel->setString(std::to_string(player->getScore()));
    const Size brickSize = Sprite::createWithSpriteFrameName("brick.png")->getContentSize();
    _bricks =
        Bricks::create(Vec2(brickSize.width, brickSize.height), _brickHP, _brickHP, _brickGap,
                       Color3B(255, 0, 0), _brickParticleCount, 6, ARRANGEMENT_SQUARE, this, _groundY, true);
    addChild(_bricks);
    for (Monster* brick : player->restoredBricks) {
        // Each brick goes to two places: the list is what the scene walks, and the child link
        // makes it part of the drawn tree.
        _bricks->getBrickList().pushBack(brick);
        _bricks->addChild(brick);
    }
    player->restoredBricks.clear();
    launchX = player->getFirePosX();
    // Replaces the false set in init(), so a game saved after its continue was used comes back
    // with it used.
    _isRetryUsed = player->getIsRetryUsed();
    return true;
}

Vec2 HelloWorld::getVisibleCentre() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    return Vec2(visible.width / 2.0f + origin.x, visible.height / 2.0f + origin.y);
}

// The hand is made in every case; only its visibility differs. Counting this method's own
// increases alone, the first scene finds 0 and an unused tutorial, hides the hand and stores 1.
// The next two find 1 and 2 and show it. From 3 on it stays hidden and nothing more is stored.
void HelloWorld::buildPullHand() {
    PlayerStatus* player = PlayerStatus::sharedInstance();

    _pullHand = Sprite::createWithSpriteFrameName("hand.png");
    _pullHand->setPosition(getVisibleCentre());
    addChild(_pullHand);
    addHandCaption(_pullHand, 18, "LabelPull");

    _usedPullCount = player->getUsedPullCount();
    if (_usedPullCount < 3) {
        if (player->getIsUsedTutorial()) {
            _pullHand->setVisible(true);
            runPullHandLoop();
        } else {
            _pullHand->setVisible(false);
        }
        player->setUsedPullCount(player->getUsedPullCount() + 1);
        player->saveTutorial();
    } else {
        _pullHand->setVisible(false);
    }
}

// Runs one hand through an endless loop of 4.8 s. With a visible area of 320 by 480 and no offset,
// it goes from (160, 240) down to (160, 160), left to (80, 160), back to the middle and right to
// (240, 160), then jumps to the start. Each step() sets the caption for what follows, so "Left"
// appears before the move to the left. The closing MoveTo gives every round the same starting
// point.
void HelloWorld::buildTutorial() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const float W = visible.width, H = visible.height, ox = origin.x, oy = origin.y;
    const Vec2 centre(W / 2.0f + ox, H / 2.0f + oy);

    _tutorialCircle = Sprite::createWithSpriteFrameName("circle.png");
    _tutorialCircle->setPosition(centre);
    _tutorialCircle->setAnchorPoint(Vec2(1.0f, 0.0f));
    _tutorialCircle->setColor(Color3B(161, 91, 214));
    addChild(_tutorialCircle);

    _tutorialHand = Sprite::createWithSpriteFrameName("hand.png");
    _tutorialHand->setPosition(centre);
    addChild(_tutorialHand);
    addHandCaption(_tutorialHand, 20, "LabelDesc");

    auto step = [this](int n) {
        return CallFunc::create([this, n](Node* sender) { offTutorial(sender, n); });
    };
    _tutorialHand->runAction(RepeatForever::create(Sequence::create({
        MoveBy::create(1.5f, Vec2(0.0f, -H / 6.0f)),
        DelayTime::create(0.6f),
        step(1),
        MoveBy::create(0.5f, Vec2(-W / 4.0f, 0.0f)),
        step(2),
        MoveTo::create(0.5f, Vec2(W / 2.0f + ox, H / 2.0f + oy - H / 6.0f)),
        MoveBy::create(0.5f, Vec2(W / 4.0f, 0.0f)),
        step(0),
        DelayTime::create(1.2f),
        MoveTo::create(0.0f, centre),
        step(3),
    })));

    PlayerStatus* player = PlayerStatus::sharedInstance();
    // The tutorial counts as used once it is built, not once the player finishes it, so leaving
    // halfway does not bring it back.
    player->setIsUsedTutorial(true);
    player->saveTutorial();
    _isTutorialOn = true;
}

// A child is placed from its parent's lower left corner, so 1.2 times the height lies above the
// hand: 60 for a hand 50 high. The name matters, since offTutorial() looks for "LabelDesc" and
// does nothing on a hand captioned "LabelPull".
void HelloWorld::addHandCaption(Sprite* hand, float fontSize, const std::string& name) {
    Label* caption = Label::createWithSystemFont("PULL", "res/arial.ttf", fontSize, Size::ZERO,
                                                 TextHAlignment::CENTER, TextVAlignment::CENTER);
    const Size handSize = hand->getContentSize();
    caption->setPosition(handSize.width / 2.0f, handSize.height * 1.2f);
    hand->addChild(caption, 0, name);
}

// Needs the ball sprite and the hand to exist. The turning point is worked out once, here, so the
// loop has to be started again to follow a ball that has moved. With the ball at y 47, H 480 and
// no offset it is y 287. The first pull starts from wherever the hand is, such as 240 down to 140;
// later ones go from 287 to 187.
void HelloWorld::runPullHandLoop() {
    const Size visible = Director::getInstance().getVisibleSize();
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    const Vec2 home(_ballSprite->getPositionX(),
                    _ballSprite->getPositionY() + visible.height / 2.0f + origin.y);
    // Only one loop may drive the hand: a second one started beside it would make it jump.
    _pullHand->stopAllActions();
    _pullHand->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(1.0f, Vec2(0.0f, -100.0f)), DelayTime::create(0.6f), MoveTo::create(0.2f, home)})));
}

// Called from the tutorial hand's loop with that hand as the node. Step 3 takes the default
// branch, which restores the caption and the circle that step 0 hid, ready for the next round.
void HelloWorld::offTutorial(Node* node, int step) {
    auto* label = dynamic_cast<Label*>(node->getChildByName("LabelDesc"));
    if (!label) return;
    switch (step) {
        case 0:
            label->setString("Drop(Fire)");
            if (_tutorialCircle) _tutorialCircle->setVisible(false);
            break;
        case 1:
            label->setString("Left");
            break;
        case 2:
            label->setString("Right");
            break;
        default:
            label->setString("PULL");
            if (_tutorialCircle) _tutorialCircle->setVisible(true);
            break;
    }
}

// The new scene is built inside this call, before the old one goes, so whatever it should read
// from PlayerStatus, such as the wish to resume, must be set beforehand.
void HelloWorld::replaceWithNewScene() {
    Director::getInstance().replaceSceneWithZoomFlip(HelloWorld::createScene(), 0.6f);
    TextureCache::getInstance().removeUnusedTextures();
}
