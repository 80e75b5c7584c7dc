// The yes/no question's layout, entrance, buttons and leave move.
#include "dialogs/UIPopUp.h"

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

constexpr float kButtonWidth = 100.0f;
constexpr float kButtonHeight = 50.0f;
constexpr float kButtonOffsetX = 60.0f;

/** A framed button of the panel with its caption at its centre. */
DrawNode* addButton(DrawNode* panel, int tag, const char* caption, const Vec2& position) {
    DrawNode* button = DrawNode::create(2.0f);
    const float hw = kButtonWidth / 2.0f;
    const float hh = kButtonHeight / 2.0f;
    const Vec2 corners[4] = {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)};
    button->drawPolygon(corners, 4, Color4F(UIPopUp::kButtonFillColor), 2.0f,
                        Color4F(UIPopUp::kButtonBorderColor));
    button->setContentSize(Size(kButtonWidth, kButtonHeight));
    button->setPosition(position);
    panel->addChild(button, 1, tag);

    Label* label = Label::createWithTTF(caption, "fonts/arial.ttf", 16);
    label->setTextColor(UIPopUp::kCaptionColor);
    label->enableBold();
    label->setPosition(0, 0);
    button->addChild(label);
    return button;
}

}  // namespace

UIPopUpDelegate::~UIPopUpDelegate() = default;

UIPopUp* UIPopUp::create(const char* message) {
    return engine::createAutoreleased<UIPopUp>(message);
}

bool UIPopUp::init(const char* message) {
    if (!Node::init()) return false;

    const Size visible = Director::getInstance().getVisibleSize();
    const float W = visible.width;

    OverlaySupport::addBackdrop(this);

    const float panelHeight = 2.0f * W / 3.0f;
    _panel = DrawNode::create(2.0f);
    _panel->setPosition(0, 0);
    _panel->setContentSize(Size(W, panelHeight));
    _panel->drawSolidRect(Vec2(-W / 2.0f, -W / 3.0f), Vec2(W / 2.0f, W / 3.0f), Color4F(kPanelColor));
    addChild(_panel);

    Label* text = Label::createWithSystemFont(message != nullptr ? message : "", "Arial", 18);
    text->setTextColor(Color4B::WHITE);
    text->enableBold();
    text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setPosition(0, panelHeight / 4.0f);
    _panel->addChild(text);

    addButton(_panel, kNoButtonTag, "NO", Vec2(-kButtonOffsetX, -panelHeight / 4.0f));
    addButton(_panel, kYesButtonTag, "YES", Vec2(kButtonOffsetX, -panelHeight / 4.0f));

    OverlaySupport::listenToTouches(this);

    _delegate = nullptr;
    return true;
}

std::string UIPopUp::getMessage() const {
    if (!ownsPanel()) return std::string();
    for (Node* child : _panel->getChildren()) {
        if (const auto* label = dynamic_cast<const Label*>(child)) return label->getString();
    }
    return std::string();
}

bool UIPopUp::ownsPanel() const {
    return OverlaySupport::ownsChild(this, _panel);
}

void UIPopUp::scaleAnimation() {
    if (!ownsPanel()) return;
    OverlaySupport::runPanelEntrance(_panel);
}

Node* UIPopUp::hitButton(const Vec2& location) const {
    if (!ownsPanel()) return nullptr;
    // The message comes first among the panel's children, so a touch on it decides nothing.
    Node* hit = OverlayHitTest::hitChild(_panel, location);
    if (hit == nullptr) return nullptr;
    const int tag = hit->getTag();
    return tag == kNoButtonTag || tag == kYesButtonTag ? hit : nullptr;
}

bool UIPopUp::onTouchBegan(Touch* touch, Event*) {
    // Once answered, a touch must not change the answer the leave move is about to report.
    if (isLeaving()) return true;
    if (Node* hit = hitButton(touch->getLocation())) _isYes = hit->getTag() == kYesButtonTag;
    return true;
}

void UIPopUp::onTouchMoved(Touch*, Event*) {}

void UIPopUp::onTouchCancelled(Touch*, Event*) {}

void UIPopUp::onTouchEnded(Touch* touch, Event*) {
    // A second confirming touch during the leave move would report the answer twice.
    if (isLeaving()) return;
    Node* hit = hitButton(touch->getLocation());
    if (hit == nullptr) return;
    const bool onYes = hit->getTag() == kYesButtonTag;
    if (onYes == _isYes) close();
}

void UIPopUp::close() {
    AudioEngine::getInstance().playEffect("sounds/button.mp3", false, 1.0f, 0.0f, 1.0f);
    OverlaySupport::runLeaveJump(this, [this](Node* sender) { jumpCallback(sender); });
}

void UIPopUp::jumpCallback(Node*) {
    // The listener usually strips and detaches the dialog; keep it alive until it has moved back.
    RefPtr<UIPopUp> keepAlive(this);
    const bool reported = _delegate != nullptr;
    if (reported) _delegate->doPopUpItemClicked(this, !_isYes);
    const float H = Director::getInstance().getVisibleSize().height;
    setPosition(getPositionX(), getPositionY() - H);
    // Nobody will take an unheard dialog away, and back in place it would cover the game again.
    if (!reported) removeFromParent();
}
