// Listener of the result screen, and the values the screen reports to it.
#pragma once

#include <cstdint>

class UIResult;

/** What the result screen reports; each button's node tag is one higher than its value. */
enum RESULT_TAG : std::int32_t {
    RESULT_TAG_NONE = 0,
    RESULT_TAG_RETRY = 1,
    RESULT_TAG_LEADERBOARD = 2,
    RESULT_TAG_SHARE = 3,
};

class UIResultDelegate {
  public:
    virtual ~UIResultDelegate();
    /** A result-screen button was chosen: play again after the screen's leave move, the others at once. */
    virtual void doResultItemClicked(UIResult* result, RESULT_TAG tag) = 0;
};
