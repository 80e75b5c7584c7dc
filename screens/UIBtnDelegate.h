// Listener of the pause overlay, and the values the overlay reports to it.
#pragma once

#include <cstdint>

class UIBtn;

/** What the pause overlay reports; the buttons' node tags carry the same numbers, except the sound
    toggle, whose node tag is 1 inside the bottom bar. */
enum BTN_TAG : std::int32_t {
    BTN_TAG_NONE = 0,
    BTN_TAG_HOME = 1,
    BTN_TAG_RESUME = 2,
    BTN_TAG_LEADERBOARD = 3,
    BTN_TAG_SHARE = 4,
    BTN_TAG_SOUND = 5,
};

class UIBtnDelegate {
  public:
    virtual ~UIBtnDelegate();
    /** A button was chosen: home and resume after the overlay's leave move, leaderboard and share at
        once. Never called for the sound toggle. */
    virtual void doBtnItemClicked(UIBtn* overlay, BTN_TAG tag) = 0;
    /** The last panel of the opening animation has started sliding in. */
    virtual void doBtnItemEndShowBannder() = 0;
    /** The sound toggle was pressed; `isSoundOff` is the new state. */
    virtual void doBtnItemVolumn(bool isSoundOff) = 0;
};
