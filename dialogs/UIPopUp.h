// The yes/no question: a dimmed backdrop and a panel with the message and the NO and YES buttons.
#pragma once

#include <string>

#include "dialogs/UIPopUpDelegate.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"

class UIPopUp : public engine::Node {
  public:
    /** Node tags of the buttons inside the panel. */
    static constexpr int kNoButtonTag = 1;
    static constexpr int kYesButtonTag = 2;

    static constexpr engine::Color4B kPanelColor{52, 100, 142, 192};
    static constexpr engine::Color4B kButtonFillColor{86, 50, 82, 255};
    static constexpr engine::Color4B kButtonBorderColor{210, 12, 187, 255};
    static constexpr engine::Color4B kCaptionColor{208, 234, 230, 255};
    /** Length of the leave move that follows an answer. */
    static constexpr float kLeaveSeconds = 0.8f;

    UIPopUp() = default;

    /** A new autoreleased dialog asking `message` (may hold a line break; null asks nothing); null on
        failure. */
    static UIPopUp* create(const char* message);
    /** Builds the layout and listens to touches; false only when the base node cannot initialise. */
    virtual bool init(const char* message);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /** The listener (not owned). Without one the dialog takes itself off its parent once it has left. */
    void setDelegate(UIPopUpDelegate* delegate) { _delegate = delegate; }
    UIPopUpDelegate* getDelegate() const { return _delegate; }

    /** The entrance, run by the opener right after adding the dialog: the panel, squashed to 0.8 of its
        height, stretches to 1.2 and settles at 1.0. */
    void scaleAnimation();
    /** End of the leave move: reports the answer, then moves the dialog back down. */
    void jumpCallback(engine::Node* sender);

    engine::DrawNode* getPanel() const { return _panel; }
    /** The question asked; empty once a listener has stripped the dialog. */
    std::string getMessage() const;
    /** Which button the last touch began on: false for NO (also before any), true for YES. */
    bool getIsYes() const { return _isYes; }

  private:
    /** Whether an answer has been given and the leave move, the only action the dialog runs on itself,
        is under way. */
    bool isLeaving() const { return getNumberOfRunningActions() != 0; }
    /** Whether the panel is still a child of the dialog (a listener may strip the dialog). */
    bool ownsPanel() const;
    engine::Node* hitButton(const engine::Vec2& location) const;
    /** The button sound, then the leave move upward off the screen. */
    void close();

    engine::DrawNode* _panel = nullptr;
    bool _isYes = false;
    UIPopUpDelegate* _delegate = nullptr;
};
