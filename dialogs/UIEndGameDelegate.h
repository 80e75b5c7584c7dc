// Listener of the continue dialog.
#pragma once

class UIEndGame;

class UIEndGameDelegate {
  public:
    virtual ~UIEndGameDelegate();
    /** The continue dialog was answered, at the end of its leave move; `continueChosen` is true for
        "Retry\nchance" and false for "End Game". */
    virtual void doEndGameItemClicked(UIEndGame* endGame, bool continueChosen) = 0;
};
