// Listener of the yes/no question dialog.
#pragma once

class UIPopUp;

class UIPopUpDelegate {
  public:
    virtual ~UIPopUpDelegate();
    /** The question with `popUp`'s tag was answered, at the end of the dialog's leave move; `isNo` is
        true for NO and false for YES. */
    virtual void doPopUpItemClicked(UIPopUp* popUp, bool isNo) = 0;
};
