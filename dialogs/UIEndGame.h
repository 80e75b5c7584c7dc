// The continue dialog offered at the first game over: a dimmed backdrop and a panel with the title and the
// "End Game" and "Retry\nchance" buttons.
#pragma once

#include "dialogs/UIEndGameDelegate.h"
#include "dialogs/UITwoButtonDialog.h"

class UIEndGame : public UITwoButtonDialog {
  public:
    /** Node tags of the buttons inside the panel. */
    static constexpr int kEndButtonTag = kLeftButtonTag;
    static constexpr int kContinueButtonTag = kRightButtonTag;

    static constexpr engine::Color4B kEndFillColor{86, 50, 82, 255};
    static constexpr engine::Color4B kEndBorderColor{210, 12, 187, 255};
    static constexpr engine::Color4B kContinueFillColor{126, 128, 91, 255};
    static constexpr engine::Color4B kContinueBorderColor{231, 243, 6, 255};
    static constexpr engine::Color4B kContinueCaptionColor{208, 234, 230, 255};

    UIEndGame() = default;
    ~UIEndGame() override;

    /** A new autoreleased dialog; null on failure. */
    static UIEndGame* create();
    /** Builds the layout and listens to touches; false only when the base node cannot initialise. */
    bool init() override;

    /** The listener (not owned; null lets the dialog leave and come back without effect). */
    void setDelegate(UIEndGameDelegate* delegate) { _delegate = delegate; }
    UIEndGameDelegate* getDelegate() const { return _delegate; }

    /** Which button the last touch began on: true for "End Game", false for "Retry\nchance" (also
        before any). */
    bool getIsEnd() const { return getChosenTag() == kEndButtonTag; }

  private:
    bool reportAnswer() override;

    UIEndGameDelegate* _delegate = nullptr;
};
