// The continue dialog's layout, entrance, buttons and leave move.
#include "dialogs/UIEndGame.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/services/AudioEngine.h"
#include "screens/OverlayHitTest.h"
#include "screens/OverlaySupport.h"

using namespace engine;

namespace {

constexpr float kButtonOffsetX = 60.0f;

/** A framed button of the panel, `size` centred on its origin. */
DrawNode* addButton(DrawNode* panel, int tag, const Size& size, const Vec2& position, const Color4B& fill,
                    const Color4B& border) {
    DrawNode* button = DrawNode::create(2.0f);
    const float hw = size.width / 2.0f;
    const float hh = size.height / 2.0f;
    const Vec2 corners[4] = {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)};
    button->drawPolygon(corners, 4, Color4F(fill), 2.0f, Color4F(border));
    button->setContentSize(size);
    button->setPosition(position);
    panel->addChild(button, 1, tag);
    return button;
}

}  // namespace

UIEndGameDelegate::~UIEndGameDelegate() = default;

UIEndGame::~UIEndGame() = default;

UIEndGame* UIEndGame::create() {
    return engine::createAutoreleased<UIEndGame>();
}

bool UIEndGame::init() {
    if (!Node::init()) return false;
    _isEnd = false;

    const Size visible = Director::getInstance().getVisibleSize();
    const float W = visible.width;

    OverlaySupport::addBackdrop(this);

    const float panelHeight = 0.8f * W;
    _panel = DrawNode::create(2.0f);
    _panel->setPosition(0, 20);
    _panel->setContentSize(Size(W, panelHeight));
    _panel->drawSolidRect(Vec2(-W / 2.0f, -0.4f * W), Vec2(W / 2.0f, 0.4f * W), Color4F(kPanelColor));
    addChild(_panel);

    Label* title = Label::createWithTTF("Continue?", "fonts/Marker Felt.ttf", 40);
    title->setTextColor(Color4B::WHITE);
    title->enableBold();
    title->setPosition(0, panelHeight / 4.0f);
    _panel->addChild(title);

    DrawNode* end = addButton(_panel, kEndButtonTag, Size(100, 50),
                              Vec2(-kButtonOffsetX, -panelHeight / 6.0f), kEndFillColor, kEndBorderColor);
    Label* endCaption = Label::createWithTTF("End Game", "fonts/arial.ttf", 16);
    endCaption->setTextColor(Color4B::WHITE);
    endCaption->enableBold();
    endCaption->setPosition(0, 0);
    end->addChild(endCaption);

    DrawNode* retry =
        addButton(_panel, kContinueButtonTag, Size(100, 80), Vec2(kButtonOffsetX, -panelHeight / 6.0f),
                  kContinueFillColor, kContinueBorderColor);
    Label* retryCaption = Label::createWithTTF("Retry\nchance", "fonts/Marker Felt.ttf", 24);
    retryCaption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    retryCaption->setTextColor(kContinueCaptionColor);
    retryCaption->enableBold();
    retryCaption->setPosition(0, 0);
    retry->addChild(retryCaption);

    OverlaySupport::listenToTouches(this);

    _delegate = nullptr;
    return true;
}

bool UIEndGame::ownsPanel() const {
    return OverlaySupport::ownsChild(this, _panel);
}

void UIEndGame::scaleAnimation() {
    if (!ownsPanel()) return;
    OverlaySupport::runPanelEntrance(_panel);
}

Node* UIEndGame::hitButton(const Vec2& location) const {
    if (!ownsPanel()) return nullptr;
    // The title comes first among the panel's children, so a touch on it decides nothing.
    Node* hit = OverlayHitTest::hitChild(_panel, location);
    if (hit == nullptr) return nullptr;
    const int tag = hit->getTag();
    return tag == kEndButtonTag || tag == kContinueButtonTag ? hit : nullptr;
}

bool UIEndGame::onTouchBegan(Touch* touch, Event*) {
    // Once answered, a touch must not change the answer the leave move is about to report.
    if (isLeaving()) return true;
    if (Node* hit = hitButton(touch->getLocation())) _isEnd = hit->getTag() == kEndButtonTag;
    return true;
}

void UIEndGame::onTouchMoved(Touch*, Event*) {}

void UIEndGame::onTouchCancelled(Touch*, Event*) {}

void UIEndGame::onTouchEnded(Touch* touch, Event*) {
    // A second confirming touch during the leave move would report the answer twice.
    if (isLeaving()) return;
    Node* hit = hitButton(touch->getLocation());
    if (hit == nullptr) return;
    const bool onEnd = hit->getTag() == kEndButtonTag;
    if (onEnd == _isEnd) close();
}

void UIEndGame::close() {
    AudioEngine::getInstance().playEffect("sounds/button.mp3", false, 1.0f, 0.0f, 1.0f);
    OverlaySupport::runLeaveJump(this, [this](Node* sender) { jumpCallback(sender); });
}

void UIEndGame::jumpCallback(Node*) {
    // The end answer strips and detaches the dialog; keep it alive until it has moved back.
    RefPtr<UIEndGame> keepAlive(this);
    if (_delegate != nullptr) _delegate->doEndGameItemClicked(this, !_isEnd);
    const float H = Director::getInstance().getVisibleSize().height;
    setPosition(getPositionX(), getPositionY() - H);
}
