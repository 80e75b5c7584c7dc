// The continue dialog offered at the first game over: a dimmed backdrop and a panel with the title and the
// "End Game" and "Retry\nchance" buttons.
#pragma once

#include "dialogs/UIEndGameDelegate.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"

class UIEndGame : public engine::Node {
  public:
    /** Node tags of the buttons inside the panel. */
    static constexpr int kEndButtonTag = 1;
    static constexpr int kContinueButtonTag = 2;

    static constexpr engine::Color4B kPanelColor{52, 100, 142, 192};
    static constexpr engine::Color4B kEndFillColor{86, 50, 82, 255};
    static constexpr engine::Color4B kEndBorderColor{210, 12, 187, 255};
    static constexpr engine::Color4B kContinueFillColor{126, 128, 91, 255};
    static constexpr engine::Color4B kContinueBorderColor{231, 243, 6, 255};
    static constexpr engine::Color4B kContinueCaptionColor{208, 234, 230, 255};
    /** Length of the leave move that follows an answer. */
    static constexpr float kLeaveSeconds = 0.8f;

    UIEndGame() = default;
    ~UIEndGame() override;

    /** A new autoreleased dialog; null on failure. */
    static UIEndGame* create();
    /** Builds the layout and listens to touches; false only when the base node cannot initialise. */
    bool init() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    /** The listener (not owned; null lets the dialog leave and come back without effect). */
    void setDelegate(UIEndGameDelegate* delegate) { _delegate = delegate; }
    UIEndGameDelegate* getDelegate() const { return _delegate; }

    /** The entrance, run by the opener right after adding the dialog: the panel, squashed to 0.8 of its
        height, stretches to 1.2 and settles at 1.0. */
    void scaleAnimation();
    /** End of the leave move: reports the answer, then moves the dialog back down to where it stood. */
    void jumpCallback(engine::Node* sender);

    engine::DrawNode* getPanel() const { return _panel; }
    /** Which button the last touch began on: true for "End Game", false for "Retry\nchance" (also
        before any). */
    bool getIsEnd() const { return _isEnd; }

  private:
    /** Whether an answer has been given and the leave move, the only action the dialog runs on itself,
        is under way. */
    bool isLeaving() const { return getNumberOfRunningActions() != 0; }
    /** Whether the panel is still a child of the dialog (the end answer strips the dialog). */
    bool ownsPanel() const;
    engine::Node* hitButton(const engine::Vec2& location) const;
    /** The button sound, then the leave move upward off the screen. */
    void close();

    engine::DrawNode* _panel = nullptr;
    bool _isEnd = false;
    UIEndGameDelegate* _delegate = nullptr;
};
