// The continue dialog's layout and its answer.
#include "dialogs/UIEndGame.h"

#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "screens/OverlaySupport.h"

using namespace engine;

namespace {
// Distance of each button's centre from the panel's middle: buttons 100 wide reach from 10 to 110
// on their side, which leaves a gap of 20 between them.
constexpr float kButtonOffsetX = 60.0f;
}  // namespace

UIEndGameDelegate::~UIEndGameDelegate() = default;

UIEndGame::~UIEndGame() = default;

UIEndGame* UIEndGame::create() {
    return engine::createAutoreleased<UIEndGame>();
}

bool UIEndGame::init() {
    if (!Node::init()) return false;

    const float W = Director::getInstance().getVisibleSize().width;
    const float panelHeight = 0.8f * W;
    // Has to run before anything is added, since it creates the panel that getPanel() and
    // addButton() use. Starting with the continue tag also means that a touch which began off both
    // buttons but ends on the retry button counts as an answer.
    buildDialog(panelHeight, 20.0f, kContinueButtonTag);
    DrawNode* panel = getPanel();

    OverlaySupport::addLabel(panel, "Continue?", "fonts/Marker Felt.ttf", 40, Color4B::WHITE,
                             Vec2(0, panelHeight / 4.0f));

    DrawNode* end = addButton(kEndButtonTag, Size(100, 50), Vec2(-kButtonOffsetX, -panelHeight / 6.0f),
                              kEndFillColor, kEndBorderColor);
    OverlaySupport::addLabel(end, "End Game", "fonts/arial.ttf", 16, Color4B::WHITE, Vec2(0, 0));

    DrawNode* retry = addButton(kContinueButtonTag, Size(100, 80), Vec2(kButtonOffsetX, -panelHeight / 6.0f),
                                kContinueFillColor, kContinueBorderColor);
    Label* retryCaption = OverlaySupport::addLabel(retry, "Retry\nchance", "fonts/Marker Felt.ttf", 24,
                                                   kContinueCaptionColor, Vec2(0, 0));
    retryCaption->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);

    // Clears any listener set earlier, so setDelegate() must come after create().
    _delegate = nullptr;
    return true;
}

// Called by jumpCallback() at the end of the leave move. Without a listener it returns false, and
// as this class keeps the default leavesWhenUnheard(), the dialog then stays on its parent.
bool UIEndGame::reportAnswer() {
    if (_delegate == nullptr) return false;
    _delegate->doEndGameItemClicked(this, getChosenTag() == kContinueButtonTag);
    return true;
}
