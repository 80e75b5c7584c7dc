// The yes/no question: a dimmed backdrop and a panel with the message and the NO and YES buttons.
#pragma once

#include <string>

#include "dialogs/UIPopUpDelegate.h"
#include "dialogs/UITwoButtonDialog.h"

class UIPopUp : public UITwoButtonDialog {
  public:
    /** Node tags of the buttons inside the panel. */
    static constexpr int kNoButtonTag = kLeftButtonTag;
    static constexpr int kYesButtonTag = kRightButtonTag;

    static constexpr engine::Color4B kButtonFillColor{86, 50, 82, 255};
    static constexpr engine::Color4B kButtonBorderColor{210, 12, 187, 255};
    static constexpr engine::Color4B kCaptionColor{208, 234, 230, 255};

    UIPopUp() = default;

    /** A new autoreleased dialog asking `message` (may hold a line break; null asks nothing); null on
        failure. */
    static UIPopUp* create(const char* message);
    /** Builds the layout and listens to touches; false only when the base node cannot initialise. */
    virtual bool init(const char* message);

    /** The listener (not owned). Without one the dialog takes itself off its parent once it has left. */
    void setDelegate(UIPopUpDelegate* delegate) { _delegate = delegate; }
    UIPopUpDelegate* getDelegate() const { return _delegate; }

    /** The question asked; empty once a listener has stripped the dialog. */
    std::string getMessage() const;
    /** Which button the last touch began on: false for NO (also before any), true for YES. */
    bool getIsYes() const { return getChosenTag() == kYesButtonTag; }

  private:
    bool reportAnswer() override;
    /** Nobody will take an unheard question away, and back in place it would cover the game again. */
    bool leavesWhenUnheard() const override { return true; }

    UIPopUpDelegate* _delegate = nullptr;
};
