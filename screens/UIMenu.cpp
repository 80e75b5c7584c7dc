// The title menu's layout, entry and leave moves, ball animation and buttons.
#include "screens/UIMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "playfield/BallUnit.h"
#include "screens/DrawnButton.h"
#include "screens/OverlayHitTest.h"
#include "screens/OverlaySupport.h"

using namespace engine;

namespace {

// Builds the title menu from two panels that start one visible height off their places and jump
// in, then steps a ball that bounces off the title label. The scheduled step goes from onDraw to
// ballMoving, where intersects leaves the kind of contact in _hitSide for the bounce that follows.
// A press sets a flag for the button it lands on, and a release acts if that button's flag is set.
// Leaderboard and share are reported at once, while start first runs a leave jump and is reported
// from jumpCallback.
constexpr const char* kDrawKey = "UIMenu::onDraw";
constexpr float kDrawInterval = 0.016666668f;
// A light drizzle: the rain preset emits 20 drops a second that live about 4 s.
constexpr int kRainParticleCount = 80;
constexpr float kBallSpeed = 5.0f;

constexpr double kHalfPi = 1.5707963267948966;
constexpr double kPi = 3.141592653589793;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kTwoPi = 6.283185307179586;

}  // namespace

UIMenuDelegate::~UIMenuDelegate() = default;

// The scheduled lambda holds a bare this, so the step has to be removed before the object is gone.
UIMenu::~UIMenu() {
    unschedule(kDrawKey);
}

UIMenu* UIMenu::create() {
    return engine::createAutoreleased<UIMenu>();
}

bool UIMenu::init() {
    if (!Node::init()) return false;

    Director& director = Director::getInstance();
    // Positions below count from the menu's origin, taken as the centre of the visible area, so H
    // / 2 is the top edge.
    const Size visible = director.getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;

    OverlaySupport::addBackdrop(this);

    OverlaySupport::addRain(this, kRainParticleCount);

    _titlePanel = DrawNode::create(2.0f);
    _titlePanel->drawSolidRect(Vec2(-W / 2.0f, -W / 2.0f), Vec2(W / 2.0f, W / 2.0f), Color4F(kPanelColor));
    _titlePanel->setContentSize(Size(W, W));
    // The resting place leaves 40 units above the square panel, and the last H lifts it out of
    // view. With 320 by 480 it rests at y = 40 and starts at 520.
    _titlePanel->setPosition(0, H / 2.0f - W / 2.0f - 40.0f + H);
    addChild(_titlePanel);

    Label* title = Label::createWithTTF("Zantic", "fonts/Marker Felt.ttf", 40);
    title->setTextColor(Color4B::WHITE);
    title->enableBold();
    title->setPosition(0, 0);
    _titlePanel->addChild(title, 0, kTitleLabelTag);

    BallUnit* ball =
        BallUnit::create(Vec2(0, W / 4.0f), 4, Color4B(255, 255, 255, 255), kBallSpeed, false, 0);
    _titlePanel->addChild(ball, 0, kBallTag);
    // Heads downward, within about 45 degrees of straight down.
    ball->setAngle(static_cast<float>(randomInt(392, 550) / 100.0));
    ball->setBallBoundaryOriginPos(Vec2(-W / 2.0f, -W / 2.0f));
    ball->setBallBoundarySize(Size(W / 2.0f, W / 2.0f));
    ball->setBallState(BALL_STATE_MOVE);
    ball->setIsBallFire(true);

    _buttonPanel = DrawNode::create(2.0f);
    _buttonPanel->drawSolidRect(Vec2(-W / 2.0f, -H / 12.0f), Vec2(W / 2.0f, H / 12.0f), Color4F(kPanelColor));
    _buttonPanel->setContentSize(Size(W, H / 6.0f));
    // Rests at y = -140 for a height of 480, its lower edge 60 above the bottom, and starts one
    // height lower at -620.
    _buttonPanel->setPosition(0, -H / 2.0f + 1.5f * H / 6.0f - 20.0f - H);
    addChild(_buttonPanel);

    _buttonPanel->addChild(DrawnButton::create(kStartButtonTag, Size(100, 50), Vec2(0, 0)), 1,
                           kStartButtonTag);
    _buttonPanel->addChild(DrawnButton::create(kLeaderboardButtonTag, Size(50, 50), Vec2(-93.5f, 0)), 1,
                           kLeaderboardButtonTag);
    _buttonPanel->addChild(DrawnButton::create(kShareButtonTag, Size(50, 50), Vec2(93.5f, 0)), 1,
                           kShareButtonTag);

    // JumpTo takes an absolute target, so each move undoes the offset of one H given above. The
    // jump height carries the sign of the travel, negative for the title and positive for the
    // buttons.
    const Vec2 titleAt = _titlePanel->getPosition();
    _titlePanel->runAction(JumpTo::create(1.0f, Vec2(titleAt.x, titleAt.y - H), -H / 2.0f, 1));
    const Vec2 buttonsAt = _buttonPanel->getPosition();
    _buttonPanel->runAction(JumpTo::create(1.0f, Vec2(buttonsAt.x, buttonsAt.y + H), H / 2.0f, 1));

    OverlaySupport::listenToTouches(this);

    schedule([this](float dt) { onDraw(dt); }, kDrawInterval, kDrawKey);
    // Clears the listener, so setDelegate has to come after create.
    _delegate = nullptr;
    return true;
}

void UIMenu::onDraw(float) {
    ballMoving();
}

bool UIMenu::ownsPanel(const Node* panel) const {
    return OverlaySupport::ownsChild(this, panel);
}

void UIMenu::ballMoving() {
    if (!ownsPanel(_titlePanel)) return;
    // Inside this panel init gives kBallTag to the BallUnit alone, which the unchecked cast relies
    // on.
    BallUnit* ball = static_cast<BallUnit*>(_titlePanel->getChildByTag(kBallTag));
    if (ball == nullptr) return;
    ball->moveBallMenuBall();

    Node* label = _titlePanel->getChildByTag(kTitleLabelTag);
    if (label == nullptr || !intersects(ball->getSprite(), label)) return;

    switch (_hitSide) {
        case kHitSideFace:
            ball->controlAngleWithType(RETURN_ANGLE_SIDE, 0, nullptr, false, 0);
            break;
        case kHitTopBottomFace:
            ball->controlAngleWithType(RETURN_ANGLE_TOP_BOTTOM, 0, nullptr, false, 0);
            break;
        default: {
            const float toBall = ball->getAnglePoint1(ball->getSprite()->getPosition(), label->getPosition());
            intersectBricksTempCircle(ball, label, chooseCornerEnd(ball->getAngle(), toBall));
            break;
        }
    }
}

// Tests a circle against a box, with absolute offsets folding the four corners into one. For a
// label of 100 by 50 and r = 10, hw is 50 and hh is 15: offsets 55 and 18 end 5 and 3 past the
// corner, about 5.8 away, a hit; 58 and 23 end about 11.3 away, a miss. A miss leaves _hitSide as
// it was.
bool UIMenu::intersects(Node* sprite, Node* label) {
    const float r = sprite->getContentSize().width / 2.0f;
    const float dx = std::fabs(sprite->getPositionX() - label->getPositionX());
    const float dy = std::fabs(sprite->getPositionY() - label->getPositionY());
    // The glyph box is narrower vertically than the label's line box.
    const float hw = 0.5f * label->getContentSize().width;
    const float hh = 0.3f * label->getContentSize().height;

    if (dx > hw + r) return false;
    if (dy > hh + r) return false;
    // Tested before the side face, so a centre inside the box on both axes counts as top or
    // bottom.
    if (dx <= hw) {
        _hitSide = kHitTopBottomFace;
        return true;
    }
    if (dy <= hh) {
        _hitSide = kHitSideFace;
        return true;
    }
    const float cx = dx - hw;
    const float cy = dy - hh;
    if (std::sqrt(cx * cx + cy * cy) <= r) {
        _hitSide = kHitCorner;
        return true;
    }
    return false;
}

// Each quadrant of travel has one quadrant of cornerAngle that picks the opposite end from the
// rest. A ballAngle of 0.8 gives -1 for a cornerAngle of 5.5 and 1 for 3.9. A ballAngle of exactly
// 0 falls through to the last line.
int UIMenu::chooseCornerEnd(float ballAngle, float cornerAngle) {
    // The quadrant bounds are compared in double precision, the sign tests in single precision.
    const double a = ballAngle;
    const double b = cornerAngle;
    if (ballAngle > 0.0f && a <= kHalfPi) return (b > kThreeHalfPi && b <= kTwoPi) ? -1 : 1;
    if (a > kHalfPi && a <= kPi) return (b > kPi && b <= kThreeHalfPi) ? 1 : -1;
    if (a > kPi && a <= kThreeHalfPi) return (b > kHalfPi && b <= kPi) ? -1 : 1;
    return (cornerAngle > 0.0f && b <= kHalfPi) ? 1 : -1;
}

void UIMenu::intersectBricksTempCircle(BallUnit* ball, Node* label, int end) {
    const float w = label->getContentSize().width;
    const float h = label->getContentSize().height;
    const float side = static_cast<float>(end);
    // The label is taken as a bar with half-round ends of radius h / 2. With w = 120 and h = 50,
    // the centre lies 35 right of the label's position for end 1 and 35 left of it for -1.
    const Vec2 centre(label->getPositionX() + side * w / 2.0f - side * h / 2.0f, label->getPositionY());
    const float away = ball->getAnglePoint1(ball->getSprite()->getPosition(), centre);
    ball->controlAngleWithType(RETURN_ANGLE_CORNER, away, nullptr, false, 0);
}

Node* UIMenu::hitButton(const Vec2& location) const {
    if (!ownsPanel(_buttonPanel)) return nullptr;
    return OverlayHitTest::hitChild(_buttonPanel, location);
}

bool UIMenu::onTouchBegan(Touch* touch, Event*) {
    // Once start has been chosen the menu only waits to report it; the claim still keeps the playfield
    // from hearing the touch.
    if (isLeaving()) return true;
    if (Node* hit = hitButton(touch->getLocation())) {
        switch (hit->getTag()) {
            case kShareButtonTag:
                _sharePressed = true;
                break;
            case kStartButtonTag:
                _startPressed = true;
                break;
            case kLeaderboardButtonTag:
                _leaderboardPressed = true;
                break;
            default:
                break;
        }
    }
    return true;
}

void UIMenu::onTouchMoved(Touch*, Event*) {}

void UIMenu::onTouchCancelled(Touch*, Event*) {}

void UIMenu::onTouchEnded(Touch* touch, Event*) {
    // A second start would report twice, and a leaderboard or share would act under a leaving menu.
    if (isLeaving()) return;
    Node* hit = hitButton(touch->getLocation());
    if (hit == nullptr) return;
    // Sounds for a release on a button even without its press flag, in which case the last branch
    // resets the selected value.
    AudioEngine::getInstance().playEffect("sounds/button.mp3", false, 1.0f, 0.0f, 1.0f);

    const int tag = hit->getTag();
    if (tag == kStartButtonTag && _startPressed) {
        // The running jump makes isLeaving true, which keeps further touches from acting until it
        // ends; jumpCallback sets the selected value.
        OverlaySupport::runLeaveJump(this, [this](Node* sender) { jumpCallback(sender); });
    } else if (tag == kLeaderboardButtonTag && _leaderboardPressed) {
        // Stored before the call, so a listener that asks getSelectedTag sees this choice.
        _selectedTag = MENU_TAG_LEADERBOARD;
        if (_delegate != nullptr) _delegate->doMenuItemClicked(this, MENU_TAG_LEADERBOARD);
    } else if (tag == kShareButtonTag && _sharePressed) {
        _selectedTag = MENU_TAG_SHARE;
        if (_delegate != nullptr) _delegate->doMenuItemClicked(this, MENU_TAG_SHARE);
    } else {
        _selectedTag = MENU_TAG_NONE;
    }
}

void UIMenu::jumpCallback(Node*) {
    // The listener usually detaches the menu; keep it alive until it has repositioned itself.
    RefPtr<UIMenu> keepAlive(this);
    _selectedTag = MENU_TAG_START;
    if (_delegate != nullptr) _delegate->doMenuItemClicked(this, MENU_TAG_START);
    // The position is read after the report, so a move made by the listener is kept and the height
    // comes off that.
    const float H = Director::getInstance().getVisibleSize().height;
    setPosition(getPositionX(), getPositionY() - H);
}
