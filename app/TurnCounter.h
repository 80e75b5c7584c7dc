// Counts the turns played in a run, whoever plays them, by watching the game scene's state.
#pragma once

#include <cstdint>

class TurnCounter {
  public:
    /** Looks at the running game (call it between ticks, at least once a tick): a turn is counted each
        time the scene has just reached the turn end, that is, a volley is over and the turn advances. */
    void observe();
    /** Turns counted so far, over every game of the run. */
    std::uint64_t getCount() const { return _count; }

  private:
    int _lastState = -1;
    std::uint64_t _count = 0;
};
