// The toast's bar, its text and the fade sequence of a notice.
#include "dialogs/UIToastMessage.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/services/Language.h"

using namespace engine;

namespace {

// Taken off the visible width for the segment's centre line, 20 at each end; the round ends reach
// further out by the segment's radius.
constexpr float kBarInset = 40.0f;

float fontSizeFor(LanguageType language) {
    switch (language) {
        case LanguageType::KOREAN:
            return UIToastMessage::kKoreanFontSize;
        case LanguageType::JAPANESE:
            return UIToastMessage::kJapaneseFontSize;
        default:
            return UIToastMessage::kFontSize;
    }
}

}  // namespace

UIToastMessage::~UIToastMessage() = default;

UIToastMessage* UIToastMessage::create() {
    return engine::createAutoreleased<UIToastMessage>();
}

bool UIToastMessage::init() {
    if (!Node::init()) return false;

    const Size visible = Director::getInstance().getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    const float length = W - kBarInset;

    // With a visible height of 480 the content is 32 high, the drawn bar 64 thick, and its centre
    // lies 160 below this node's origin.
    _bar = DrawNode::create(2.0f);
    _bar->setContentSize(Size(length, H / 15.0f));
    _bar->setPosition(0, -H / 3.0f);
    // A segment's radius is its half-width: the bar is twice the content height thick, round at the ends.
    _bar->drawSegment(Vec2(-length / 2.0f, 0), Vec2(length / 2.0f, 0), H / 15.0f, Color4F(kBarColor));
    _bar->setOpacity(0);
    _bar->setVisible(false);
    addChild(_bar);

    // The font size is chosen once, here; a toast that outlives a change of language keeps its old
    // size.
    _text = Label::createWithSystemFont("", "fonts/arial.ttf", fontSizeFor(getCurrentLanguage()));
    _text->setTextColor(Color4B::WHITE);
    _text->enableBold();
    _text->setPosition(0, 0);
    _text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // As a child of the bar, the text is placed relative to the bar's middle and is shown and
    // hidden along with it.
    _bar->addChild(_text);
    return true;
}

void UIToastMessage::fadedAnimation(const char* text) {
    // The old sequence must go first, or its closing callback would hide the new notice: a full
    // run takes 4.1 seconds, so a notice shown 3 seconds into another would vanish after 1.1.
    _bar->stopAllActions();
    _text->setString(text != nullptr ? text : "");
    log("length %d", static_cast<int>(_text->getStringLength()));
    _bar->setVisible(true);
    // The opacity is not reset before the fade, so a notice that interrupts another starts from
    // whatever opacity the bar had reached.
    _bar->runAction(Sequence::create({FadeTo::create(kFadeInSeconds, 255), DelayTime::create(kHoldSeconds),
                                      FadeTo::create(kFadeOutSeconds, 0),
                                      CallFunc::create([this](Node* sender) { offAnimation(sender); })}));
}

// Last step of the sequence, which restores the state init() left, so that the next notice fades
// in from nothing. Called directly, it also ends a notice early, since stopping the actions drops
// the steps still to come.
void UIToastMessage::offAnimation(Node*) {
    _bar->setVisible(false);
    _bar->setOpacity(0);
    _bar->stopAllActions();
}
