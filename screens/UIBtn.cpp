// The pause overlay's layout, opening slides, leave move, buttons and sound toggle.
#include "screens/UIBtn.h"

#include <algorithm>
#include <string>

#include "engine/actions/Action.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/AudioEngine.h"
#include "persistence/PlayerStatus.h"
#include "screens/DrawnButton.h"
#include "screens/OverlayHitTest.h"
#include "screens/OverlaySupport.h"

using namespace engine;

namespace {

// A light drizzle: the rain preset emits 20 drops a second that live about 4 s.
constexpr int kRainParticleCount = 80;
constexpr const char* kMarkerFelt = "fonts/Marker Felt.ttf";
constexpr const char* kButtonSound = "sounds/button.mp3";
constexpr const char* kMenuSound = "sounds/menu.mp3";

void playEffect(const char* file) {
    AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

}  // namespace

// The delegate's destructor is defined in this source, so every implementer of the interface links
// against it.
UIBtnDelegate::~UIBtnDelegate() = default;

UIBtn* UIBtn::create(int score, int bestScore, const char* title) {
    return engine::createAutoreleased<UIBtn>(score, bestScore, title);
}

// Builds the panels at their resting places; jumpAnimation later moves them aside and slides them
// back. The backdrop is added first so that it lies beneath the rest.
bool UIBtn::init(int score, int bestScore, const char* title) {
    if (!Node::init()) return false;

    Director& director = Director::getInstance();
    const Size visible = director.getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    // The bar height, a twelfth of the screen: 4 of padding less the outline on both sides.
    const float B = H / 12.0f + 4.0f - 2.0f * kOutlineWidth;

    OverlaySupport::addBackdrop(this);

    OverlaySupport::addRain(this, kRainParticleCount);

    _titleBar = DrawNode::create(2.0f);
    // This bar's node stays at the overlay's origin and its outline is drawn up at the top edge,
    // so all four panels rest at x = 0, which jumpAnimation relies on. For H = 480, B is 40 and
    // the outline runs from y = 202 to 238.
    const Vec2 titleCorners[4] = {
        Vec2(-W / 2.0f + 2.0f, H / 2.0f - B + 2.0f), Vec2(W / 2.0f - 2.0f, H / 2.0f - B + 2.0f),
        Vec2(W / 2.0f - 2.0f, H / 2.0f - 2.0f), Vec2(-W / 2.0f + 2.0f, H / 2.0f - 2.0f)};
    OverlaySupport::drawOutline(_titleBar, titleCorners);
    _titleBar->setPosition(0, 0);
    addChild(_titleBar);
    OverlaySupport::addLabel(_titleBar, title != nullptr ? title : "", kMarkerFelt, 20, Color4B::WHITE,
                             Vec2(0, H / 2.0f - B / 2.0f));

    // For H = 480 the panel is 160 high and centred at 240 - 144 = 96, so it covers 16 to 176. The
    // button panel mirrors it below the centre, leaving 32 between them.
    _scorePanel = OverlaySupport::createFilledPanel(Size(W, H / 3.0f), Vec2(0, H / 2.0f - 0.9f * H / 3.0f));
    addChild(_scorePanel);
    OverlaySupport::addScoreLabels(_scorePanel, score, bestScore);

    _buttonPanel = OverlaySupport::createFilledPanel(Size(W, H / 3.0f), Vec2(0, -H / 2.0f + 0.9f * H / 3.0f));
    addChild(_buttonPanel);
    // The tag passed to addChild is the one the touch handlers read back, so it must be a BTN_TAG
    // value whatever tag the button was created with.
    _buttonPanel->addChild(DrawnButton::createBackButton(Size(100, 50), Vec2(0, 35)), 1, BTN_TAG_HOME);
    _buttonPanel->addChild(DrawnButton::create(BTN_TAG_RESUME, Size(100, 50), Vec2(0, -35)), 1,
                           BTN_TAG_RESUME);
    // The side buttons sit 93.5 out: less their half width of 25 and the resume button's 50, that
    // leaves a gap of 18.5 on either side.
    _buttonPanel->addChild(DrawnButton::create(BTN_TAG_LEADERBOARD, Size(50, 50), Vec2(-93.5f, -35)), 1,
                           BTN_TAG_LEADERBOARD);
    _buttonPanel->addChild(DrawnButton::create(BTN_TAG_SHARE, Size(50, 50), Vec2(93.5f, -35)), 1,
                           BTN_TAG_SHARE);

    // Unlike the title bar, this node is placed at the bar's own centre, so its outline and its
    // toggle use coordinates relative to the bar.
    _bottomBar = OverlaySupport::createFilledPanel(Size(W, B), Vec2(0, -H / 2.0f + B / 2.0f + 1.0f));
    const Vec2 bottomCorners[4] = {Vec2(-W / 2.0f + 2.0f, -B / 2.0f + 1.0f),
                                   Vec2(W / 2.0f - 2.0f, -B / 2.0f + 1.0f), Vec2(W / 2.0f - 2.0f, B / 2.0f),
                                   Vec2(-W / 2.0f + 2.0f, B / 2.0f)};
    OverlaySupport::drawOutline(_bottomBar, bottomCorners);
    addChild(_bottomBar);

    _isSoundOff = PlayerStatus::sharedInstance()->getIsSoundOff();
    DrawNode* toggle = DrawNode::create(2.0f);
    // This size sets both the scale of the speaker drawing and the toggle's touch box; B = 45
    // gives 22.5 by 15.
    toggle->setContentSize(Size(B / 2.0f, B / 3.0f));
    toggle->setPosition(0, 0);
    drawSoundIcon(toggle, _isSoundOff);
    _bottomBar->addChild(toggle, 1, kSoundToggleTag);

    OverlaySupport::listenToTouches(this);

    _selectedTag = BTN_TAG_NONE;
    _delegate = nullptr;
    return true;
}

void UIBtn::drawSoundIcon(DrawNode* toggle, bool isSoundOff) {
    const float w = toggle->getContentSize().width;
    const float h = toggle->getContentSize().height;
    const Color4F white = Color4F::WHITE;
    // The icon is redrawn on the same node at each toggle, so the old cross has to be cleared
    // first.
    toggle->clear();
    toggle->drawTriangle(Vec2(-0.8f * h, 0), Vec2(0.8f * h - 4.0f, -0.9f * h),
                         Vec2(0.8f * h - 4.0f, 0.9f * h), white);
    toggle->drawSolidRect(Vec2(-w / 2.0f - 4.0f, -h / 2.0f), Vec2(w / 2.0f - 4.0f, h / 2.0f), white);
    if (isSoundOff) {
        // The cross stands to the right of the speaker: for h = 15 the cone ends at x = 8 and the
        // cross spans 12 to 22.5.
        toggle->drawSegment(Vec2(0.8f * h, -0.4f * h), Vec2(1.5f * h, 0.4f * h), 1.5f, white);
        toggle->drawSegment(Vec2(0.8f * h, 0.4f * h), Vec2(1.5f * h, -0.4f * h), 1.5f, white);
    }
}

// ---- opening animation

void UIBtn::jumpAnimation() {
    // All four panels are checked before the first is moved, so a stripped overlay is left as it
    // is.
    if (!ownsPanel(_titleBar) || !ownsPanel(_scorePanel) || !ownsPanel(_buttonPanel) ||
        !ownsPanel(_bottomBar)) {
        return;
    }
    const float W = Director::getInstance().getVisibleSize().width;
    const Vec2 start = _titleBar->getPosition() + Vec2(W, 0);
    _titleBar->setPosition(start);
    _scorePanel->setPositionX(start.x);
    _buttonPanel->setPositionX(start.x);
    _bottomBar->setPositionX(start.x);
    // Only the first slide starts here; each end callback starts the next one, so the panels never
    // slide at the same time.
    slideIn(_titleBar, &UIBtn::jumpCallbackReturn);
}

void UIBtn::jumpCallbackReturn(Node*) {
    slideIn(_scorePanel, &UIBtn::jumpCallbackReturn2);
}

void UIBtn::jumpCallbackReturn2(Node*) {
    slideIn(_buttonPanel, &UIBtn::jumpCallbackReturn3);
}

void UIBtn::jumpCallbackReturn3(Node*) {
    slideIn(_bottomBar, nullptr);
    // The listener is told as the bottom bar begins its slide, after three slides or 0.45 s, not
    // when that bar has arrived.
    if (_delegate != nullptr) _delegate->doBtnItemEndShowBannder();
}

void UIBtn::slideIn(DrawNode* panel, void (UIBtn::*next)(Node*)) {
    // Checked again at each step because the overlay may be stripped between slides; returning
    // here starts no action, so the chain ends.
    if (!ownsPanel(panel)) return;
    playEffect(kMenuSound);
    const float W = Director::getInstance().getVisibleSize().width;
    const Vec2 at = panel->getPosition();
    // A jump height of 0 makes this a straight slide to an absolute target one width to the left.
    JumpTo* slide = JumpTo::create(kSlideSeconds, Vec2(at.x - W, at.y), 0.0f, 1);
    if (next == nullptr) {
        panel->runAction(slide);
        return;
    }
    // The slides run on the panels, not on the overlay, so isLeaving stays false and the buttons
    // answer during the opening.
    panel->runAction(
        Sequence::create({slide, CallFunc::create([this, next](Node* sender) { (this->*next)(sender); })}));
}

// ---- buttons

bool UIBtn::ownsPanel(const Node* panel) const {
    return OverlaySupport::ownsChild(this, panel);
}

Node* UIBtn::hitChild(const DrawNode* panel, const Vec2& location) const {
    // The ownership test comes first because the hit test reads the panel's children, which a
    // removed panel may no longer have.
    if (!ownsPanel(panel)) return nullptr;
    return OverlayHitTest::hitChild(panel, location);
}

// Remembers which button was pressed; onTouchEnded acts only if the release lands on the same one.
// Returning true claims the touch even when it hits no button.
bool UIBtn::onTouchBegan(Touch* touch, Event*) {
    // Once home or resume has been chosen the overlay only waits to report it; the claim still keeps
    // the playfield from hearing the touch.
    if (isLeaving()) return true;
    const Vec2 at = touch->getLocation();
    if (Node* hit = hitChild(_buttonPanel, at)) {
        const int tag = hit->getTag();
        // A child with any tag other than these three counts as the share button.
        _selectedTag = (tag == BTN_TAG_HOME || tag == BTN_TAG_RESUME || tag == BTN_TAG_LEADERBOARD)
                           ? static_cast<BTN_TAG>(tag)
                           : BTN_TAG_SHARE;
    }
    if (Node* hit = hitChild(_bottomBar, at)) {
        _selectedTag = hit->getTag() == kSoundToggleTag ? BTN_TAG_SOUND : BTN_TAG_NONE;
    }
    return true;
}

// Moves are ignored: a press is judged by where it starts and where it ends.
void UIBtn::onTouchMoved(Touch*, Event*) {}

void UIBtn::onTouchCancelled(Touch*, Event*) {}

void UIBtn::onTouchEnded(Touch* touch, Event*) {
    // Stops a second release from starting another leave jump while the first is running.
    if (isLeaving()) return;
    // A listener may detach the overlay while it is told of a press.
    RefPtr<UIBtn> keepAlive(this);
    const Vec2 at = touch->getLocation();

    if (Node* hit = hitChild(_buttonPanel, at)) {
        const int tag = hit->getTag();
        // A button must have a tag within this range to be reported, so a new one needs a value
        // between home and share.
        if (tag == _selectedTag && tag >= BTN_TAG_HOME && tag <= BTN_TAG_SHARE) {
            playEffect(kButtonSound);
            if (tag == BTN_TAG_HOME || tag == BTN_TAG_RESUME) {
                // Home and resume are reported by jumpCallback once the overlay has left the
                // screen; leaderboard and share are reported at once and the overlay stays.
                OverlaySupport::runLeaveJump(this, [this](Node* sender) { jumpCallback(sender); });
            } else if (_delegate != nullptr) {
                _delegate->doBtnItemClicked(this, _selectedTag);
            }
        } else {
            _selectedTag = BTN_TAG_NONE;
        }
    }

    // The listener may have stripped the overlay during the report above, so hitChild checks the
    // panel's ownership afresh.
    if (Node* hit = hitChild(_bottomBar, at)) {
        if (hit->getTag() == kSoundToggleTag && _selectedTag == BTN_TAG_SOUND) {
            playEffect(kButtonSound);
            // The cast holds because init gives this tag to a DrawNode, the bar's one child. The
            // icon is drawn for the new state before the flag itself flips.
            drawSoundIcon(static_cast<DrawNode*>(hit), !_isSoundOff);
            _isSoundOff = !_isSoundOff;
            // The listener receives the new state; this class changes its own flag and does not
            // write the player record.
            if (_delegate != nullptr) _delegate->doBtnItemVolumn(_isSoundOff);
        } else {
            // Pressed elsewhere and released on the toggle: like any release on another button.
            _selectedTag = BTN_TAG_NONE;
        }
    }
}

// Runs at the end of the leave jump. The choice made at the press still stands, because touches
// are ignored while the overlay leaves.
void UIBtn::jumpCallback(Node*) {
    // The listener usually detaches the overlay; keep it alive until it has repositioned itself.
    RefPtr<UIBtn> keepAlive(this);
    if (_delegate != nullptr && _selectedTag != BTN_TAG_NONE) _delegate->doBtnItemClicked(this, _selectedTag);
    const float H = Director::getInstance().getVisibleSize().height;
    // Undoes the jump's rise, so the overlay can be shown again where it was: from y = 240 with H
    // = 480 the jump ends at 720 and this returns it to 240.
    setPosition(getPositionX(), getPositionY() - H);
}
