// The two-button dialog's backdrop and panel, entrance, buttons and leave move.
#include "dialogs/UITwoButtonDialog.h"

#include "engine/runtime/Director.h"
#include "engine/services/AudioEngine.h"
#include "screens/OverlayHitTest.h"
#include "screens/OverlaySupport.h"

using namespace engine;

void UITwoButtonDialog::buildDialog(float panelHeight, float panelY, int chosenTag) {
    const float W = Director::getInstance().getVisibleSize().width;
    _chosenTag = chosenTag;
    OverlaySupport::addBackdrop(this);
    _panel = DrawNode::create(2.0f);
    _panel->setPosition(0, panelY);
    _panel->setContentSize(Size(W, panelHeight));
    _panel->drawSolidRect(Vec2(-W / 2.0f, -panelHeight / 2.0f), Vec2(W / 2.0f, panelHeight / 2.0f),
                          Color4F(kPanelColor));
    addChild(_panel);
    OverlaySupport::listenToTouches(this);
}

DrawNode* UITwoButtonDialog::addButton(int tag, const Size& size, const Vec2& position, const Color4B& fill,
                                       const Color4B& border) {
    DrawNode* button = DrawNode::create(2.0f);
    const float hw = size.width / 2.0f;
    const float hh = size.height / 2.0f;
    const Vec2 corners[4] = {Vec2(-hw, -hh), Vec2(hw, -hh), Vec2(hw, hh), Vec2(-hw, hh)};
    button->drawPolygon(corners, 4, Color4F(fill), 2.0f, Color4F(border));
    button->setContentSize(size);
    button->setPosition(position);
    _panel->addChild(button, 1, tag);
    return button;
}

bool UITwoButtonDialog::ownsPanel() const {
    return OverlaySupport::ownsChild(this, _panel);
}

void UITwoButtonDialog::scaleAnimation() {
    if (!ownsPanel()) return;
    OverlaySupport::runPanelEntrance(_panel);
}

Node* UITwoButtonDialog::hitButton(const Vec2& location) const {
    if (!ownsPanel()) return nullptr;
    // The text comes first among the panel's children, so a touch on it decides nothing.
    Node* hit = OverlayHitTest::hitChild(_panel, location);
    if (hit == nullptr) return nullptr;
    const int tag = hit->getTag();
    return tag == kLeftButtonTag || tag == kRightButtonTag ? hit : nullptr;
}

bool UITwoButtonDialog::onTouchBegan(Touch* touch, Event*) {
    // Once answered, a touch must not change the answer the leave move is about to report.
    if (isLeaving()) return true;
    if (Node* hit = hitButton(touch->getLocation())) _chosenTag = hit->getTag();
    return true;
}

void UITwoButtonDialog::onTouchMoved(Touch*, Event*) {}

void UITwoButtonDialog::onTouchCancelled(Touch*, Event*) {}

void UITwoButtonDialog::onTouchEnded(Touch* touch, Event*) {
    // A second confirming touch during the leave move would report the answer twice.
    if (isLeaving()) return;
    Node* hit = hitButton(touch->getLocation());
    if (hit != nullptr && hit->getTag() == _chosenTag) close();
}

void UITwoButtonDialog::close() {
    AudioEngine::getInstance().playEffect("sounds/button.mp3", false, 1.0f, 0.0f, 1.0f);
    OverlaySupport::runLeaveJump(this, [this](Node* sender) { jumpCallback(sender); });
}

void UITwoButtonDialog::jumpCallback(Node*) {
    // The listener may strip and detach the dialog; keep it alive until it has moved back.
    RefPtr<UITwoButtonDialog> keepAlive(this);
    const bool reported = reportAnswer();
    const float H = Director::getInstance().getVisibleSize().height;
    setPosition(getPositionX(), getPositionY() - H);
    if (!reported && leavesWhenUnheard()) removeFromParent();
}
