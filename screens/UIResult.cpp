// The result screen's layout, opening slides, leave move and buttons.
#include "screens/UIResult.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "screens/DrawnButton.h"
#include "screens/OverlayHitTest.h"
#include "screens/OverlaySupport.h"

using namespace engine;

namespace {

// A light drizzle: the rain preset emits 20 drops a second that live about 4 s.
constexpr int kRainParticleCount = 80;
constexpr const char* kMarkerFelt = "fonts/Marker Felt.ttf";

void playEffect(const char* file) {
    AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

/** A panel of the screen: the fill over its whole content box, centred on its origin, then the outline
    through `corners`. */
DrawNode* addPanel(Node* parent, const Size& size, const Vec2& position, const Vec2 (&corners)[4]) {
    DrawNode* panel = OverlaySupport::createFilledPanel(size, position);
    OverlaySupport::drawOutline(panel, corners);
    parent->addChild(panel);
    return panel;
}

}  // namespace

UIResultDelegate::~UIResultDelegate() = default;

UIResult* UIResult::create(int score, int bestScore, const char* title) {
    return engine::createAutoreleased<UIResult>(score, bestScore, title);
}

// Places the panels in their resting positions, the middle ones each measured from the panel
// above. jumpAnimation later shifts them aside and brings them back; without that call the screen
// stands complete.
bool UIResult::init(int score, int bestScore, const char* title) {
    if (!Node::init()) return false;

    Director& director = Director::getInstance();
    const Size visible = director.getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    // Comes to H / 12, as the added 4 and the 2 times 2 taken off cancel: 40 for a height of 480.
    const float B = H / 12.0f + 4.0f - 2.0f * 2.0f;
    _panelGap = kPanelGap;
    const float G = _panelGap;

    OverlaySupport::addBackdrop(this);

    OverlaySupport::addRain(this, kRainParticleCount);

    // The outlines sit a little off centre in their panels; the buttons follow the button panel's.
    const float l = -W / 2.0f + 2.0f;
    const float r = W / 2.0f - 2.0f;

    const float titleY = H / 2.0f - B / 2.0f;
    _titleBar = addPanel(this, Size(W, B), Vec2(0, titleY),
                         {Vec2(l, -B / 2.0f - 2.0f), Vec2(r, -B / 2.0f - 2.0f), Vec2(r, B / 2.0f - 2.0f),
                          Vec2(l, B / 2.0f - 2.0f)});
    OverlaySupport::addLabel(_titleBar, title != nullptr ? title : "", kMarkerFelt, 20, kTitleColor,
                             Vec2(0, 0));

    // Leaves the full gap under the title bar. With a height of 480 the centre is 200 - 80 - 24 =
    // 96 and the panel runs from 16 to 176.
    const float scoreY = titleY - B / 2.0f - H / 6.0f - G;
    _scorePanel = addPanel(this, Size(W, H / 3.0f), Vec2(0, scoreY),
                           {Vec2(l, -H / 6.0f - 2.0f), Vec2(r, -H / 6.0f - 2.0f), Vec2(r, H / 6.0f - 2.0f),
                            Vec2(l, H / 6.0f - 2.0f)});
    OverlaySupport::addScoreLabels(_scorePanel, score, bestScore);

    // The added 4 narrows this gap to 20: at the same height the centre is -44 and the panel runs
    // from -84 to -4, below the score panel's edge at 16.
    const float messageY = scoreY - H / 6.0f - H / 12.0f - G + 4.0f;
    _messagePanel = addPanel(
        this, Size(W, H / 6.0f), Vec2(0, messageY),
        {Vec2(l, -H / 12.0f + 1.0f), Vec2(r, -H / 12.0f + 1.0f), Vec2(r, H / 12.0f), Vec2(l, H / 12.0f)});
    // Equality is the test, so bestScore has to count this score already; 12 against an older best
    // of 10 reads "Try harder".
    OverlaySupport::addLabel(_messagePanel, score == bestScore ? "Excellent" : "Try harder", kMarkerFelt, 40,
                             kVerdictColor, Vec2(0, 0));

    // Half the gap and 4 more leave 16 here, which puts the centre at -140 and the panel from -180
    // to -100.
    const float buttonsY = messageY - H / 12.0f - H / 12.0f - G / 2.0f - 4.0f;
    _buttonPanel = addPanel(this, Size(W, H / 6.0f), Vec2(0, buttonsY),
                            {Vec2(l, -H / 12.0f - 2.0f), Vec2(r, -H / 12.0f - 2.0f),
                             Vec2(r, H / 12.0f - 2.0f), Vec2(l, H / 12.0f - 2.0f)});
    // The y of -2 is the middle of the outline, which runs from -42 to 38 for a height of 480.
    _buttonPanel->addChild(DrawnButton::create(kRetryButtonTag, Size(100, 50), Vec2(0, -2)), 1,
                           kRetryButtonTag);
    _buttonPanel->addChild(DrawnButton::create(kLeaderboardButtonTag, Size(50, 50), Vec2(-93.5f, -2)), 1,
                           kLeaderboardButtonTag);
    _buttonPanel->addChild(DrawnButton::create(kShareButtonTag, Size(50, 50), Vec2(93.5f, -2)), 1,
                           kShareButtonTag);

    // Placed from the lower edge of the visible area and not from the panel above, 1 unit clear of
    // it: from -239 to -199 at a height of 480.
    _bottomBar = addPanel(
        this, Size(W, B), Vec2(0, -H / 2.0f + B / 2.0f + 1.0f),
        {Vec2(l, -B / 2.0f + 1.0f), Vec2(r, -B / 2.0f + 1.0f), Vec2(r, B / 2.0f), Vec2(l, B / 2.0f)});
    OverlaySupport::addLabel(_bottomBar, "Zantic", kMarkerFelt, 20, Color4B::WHITE, Vec2(0, 0));

    OverlaySupport::listenToTouches(this);

    // A listener set earlier is dropped here, so setDelegate has to follow create.
    _delegate = nullptr;
    return true;
}

bool UIResult::ownsPanel(const Node* panel) const {
    return OverlaySupport::ownsChild(this, panel);
}

// ---- opening animation

void UIResult::slideIn(DrawNode* panel, void (UIResult::*next)(Node*)) {
    // A panel that has been removed ends the chain here: no sound plays, and the panels after it
    // stay where they wait.
    if (!ownsPanel(panel)) return;
    playEffect("sounds/menu.mp3");
    const float W = Director::getInstance().getVisibleSize().width;
    const Vec2 at = panel->getPosition();
    // A jump of height 0 is a straight slide.
    JumpTo* slide = JumpTo::create(kSlideSeconds, Vec2(at.x - W, at.y), 0, 1);
    if (next == nullptr) {
        panel->runAction(slide);
        return;
    }
    // The callback comes after the slide in the sequence, so the next panel starts once this one
    // has arrived.
    panel->runAction(
        Sequence::create({slide, CallFunc::create([this, next](Node* sender) { (this->*next)(sender); })}));
}

// Takes the title bar's x as the resting x of all five panels, so it expects them at rest. With a
// width of 320 they go from 0 to 320, and each slide takes one width off again. The five slides of
// 0.14 s run in turn, about 0.7 s in all.
void UIResult::jumpAnimation() {
    if (!ownsPanel(_titleBar)) return;
    const float W = Director::getInstance().getVisibleSize().width;
    const Vec2 start(_titleBar->getPositionX() + W, _titleBar->getPositionY());
    _titleBar->setPosition(start);
    for (DrawNode* panel : {_scorePanel, _messagePanel, _buttonPanel, _bottomBar}) {
        if (ownsPanel(panel)) panel->setPositionX(start.x);
    }
    slideIn(_titleBar, &UIResult::jumpCallbackReturn);
}

void UIResult::jumpCallbackReturn(Node*) {
    slideIn(_scorePanel, &UIResult::jumpCallbackReturn2);
}

void UIResult::jumpCallbackReturn2(Node*) {
    slideIn(_messagePanel, &UIResult::jumpCallbackReturn3);
}

void UIResult::jumpCallbackReturn3(Node*) {
    slideIn(_buttonPanel, &UIResult::jumpCallbackReturn4);
}

// Nothing follows the bottom bar, so null ends the chain.
void UIResult::jumpCallbackReturn4(Node*) {
    slideIn(_bottomBar, nullptr);
}

// ---- buttons

Node* UIResult::hitButton(const Vec2& location) const {
    if (!ownsPanel(_buttonPanel)) return nullptr;
    return OverlayHitTest::hitChild(_buttonPanel, location);
}

// A press is recorded even during the leave move; onTouchEnded turns its release away by checking
// isLeaving first.
bool UIResult::onTouchBegan(Touch* touch, Event*) {
    if (Node* hit = hitButton(touch->getLocation())) {
        switch (hit->getTag()) {
            case kRetryButtonTag:
                _retryPressed = true;
                break;
            case kLeaderboardButtonTag:
                _leaderboardPressed = true;
                break;
            case kShareButtonTag:
                _sharePressed = true;
                break;
            default:
                break;
        }
    }
    return true;
}

void UIResult::onTouchMoved(Touch*, Event*) {}

void UIResult::onTouchCancelled(Touch*, Event*) {}

void UIResult::onTouchEnded(Touch* touch, Event*) {
    // Once play again is chosen the screen is on its way out: a second leave move would report twice,
    // and another button would overwrite the value the leave move reports.
    if (isLeaving()) return;
    Node* hit = hitButton(touch->getLocation());
    if (hit == nullptr) return;

    const int tag = hit->getTag();
    // The press flag and the release must belong to the same button. A release on a button without
    // its flag makes no sound and resets the selected value.
    if (tag == kRetryButtonTag && _retryPressed) {
        playEffect("sounds/button.mp3");
        // Stored now because jumpCallback reads it when the move ends; the isLeaving check above
        // keeps later touches from changing it.
        _selectedTag = RESULT_TAG_RETRY;
        OverlaySupport::runLeaveJump(this, [this](Node* sender) { jumpCallback(sender); });
    } else if (tag == kLeaderboardButtonTag && _leaderboardPressed) {
        playEffect("sounds/button.mp3");
        _selectedTag = RESULT_TAG_LEADERBOARD;
        if (_delegate != nullptr) _delegate->doResultItemClicked(this, RESULT_TAG_LEADERBOARD);
    } else if (tag == kShareButtonTag && _sharePressed) {
        playEffect("sounds/button.mp3");
        _selectedTag = RESULT_TAG_SHARE;
        if (_delegate != nullptr) _delegate->doResultItemClicked(this, RESULT_TAG_SHARE);
    } else {
        _selectedTag = RESULT_TAG_NONE;
    }
}

void UIResult::jumpCallback(Node*) {
    // The listener may detach the screen; keep it alive until it has repositioned itself.
    RefPtr<UIResult> keepAlive(this);
    if (_delegate != nullptr && _selectedTag != RESULT_TAG_NONE)
        _delegate->doResultItemClicked(this, _selectedTag);
    // The height comes off the position as the listener left it, since it is read after the
    // report.
    const float H = Director::getInstance().getVisibleSize().height;
    setPosition(getPositionX(), getPositionY() - H);
}
