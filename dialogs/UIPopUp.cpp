// The yes/no question's layout and its answer.
#include "dialogs/UIPopUp.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "screens/OverlaySupport.h"

using namespace engine;

namespace {
constexpr float kButtonOffsetX = 60.0f;
}  // namespace

UIPopUpDelegate::~UIPopUpDelegate() = default;

UIPopUp* UIPopUp::create(const char* message) {
    return engine::createAutoreleased<UIPopUp>(message);
}

bool UIPopUp::init(const char* message) {
    if (!Node::init()) return false;

    const float W = Director::getInstance().getVisibleSize().width;
    // For a visible width of 300 the panel is 200 high, with the text centred at 50 and the
    // buttons at -50, reaching from -75 to -25.
    const float panelHeight = 2.0f * W / 3.0f;
    buildDialog(panelHeight, 0.0f, kNoButtonTag);

    Label* text = Label::createWithSystemFont(message != nullptr ? message : "", "Arial", 18);
    text->setTextColor(Color4B::WHITE);
    text->enableBold();
    text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setPosition(0, panelHeight / 4.0f);
    // The text hangs directly on the panel while the captions hang on their buttons; getMessage()
    // relies on this to find the question.
    getPanel()->addChild(text);

    const struct {
        int tag;
        const char* caption;
        float x;
    } buttons[] = {{kNoButtonTag, "NO", -kButtonOffsetX}, {kYesButtonTag, "YES", kButtonOffsetX}};
    for (const auto& b : buttons) {
        DrawNode* button = addButton(b.tag, Size(100, 50), Vec2(b.x, -panelHeight / 4.0f), kButtonFillColor,
                                     kButtonBorderColor);
        OverlaySupport::addLabel(button, b.caption, "fonts/arial.ttf", 16, kCaptionColor, Vec2(0, 0));
    }

    _delegate = nullptr;
    return true;
}

std::string UIPopUp::getMessage() const {
    // A listener may have stripped the dialog, which leaves the panel pointer set, so ownership is
    // checked before the panel is used.
    if (!OverlaySupport::ownsChild(this, getPanel())) return std::string();
    for (Node* child : getPanel()->getChildren()) {
        // The buttons are DrawNodes and fail the cast, so the first Label met is the question.
        if (const auto* label = dynamic_cast<const Label*>(child)) return label->getString();
    }
    return std::string();
}

// When this returns false, jumpCallback() takes the dialog off its parent, because
// leavesWhenUnheard() is true here.
bool UIPopUp::reportAnswer() {
    if (_delegate == nullptr) return false;
    // The listener expects "is no", hence the negation: a chosen tag of 2 (YES) arrives as false,
    // and 1 (NO) as true.
    _delegate->doPopUpItemClicked(this, !getIsYes());
    return true;
}
