// Listener of the title menu, and the values the menu reports to it.
#pragma once

#include <cstdint>

class UIMenu;

/** What the title menu reports; each button's node tag is one higher than its value. */
enum MENU_TAG : std::int32_t {
    MENU_TAG_NONE = 0,
    MENU_TAG_START = 1,
    MENU_TAG_LEADERBOARD = 2,
    MENU_TAG_SHARE = 3,
};

class UIMenuDelegate {
  public:
    virtual ~UIMenuDelegate();
    /** A title-menu button was chosen: start after the menu's leave move, the others at once. */
    virtual void doMenuItemClicked(UIMenu* menu, MENU_TAG tag) = 0;
};
