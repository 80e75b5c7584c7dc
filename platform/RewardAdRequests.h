// The rewarded advertisements the game has asked of the host and the host has not answered yet.
#pragma once

#include <map>

class RewardAdRequests {
  public:
    /** Counts one request of `kind` (every DeviceServices::showRewardAd does). */
    static void noteRequest(int kind);
    /** Whether a request of `kind` is outstanding; if so it counts as answered. */
    static bool takeAnswer(int kind);
    /** Requests of `kind` not yet answered. */
    static int getOutstanding(int kind);
    /** Forgets every request: a new game scene has asked for nothing yet. */
    static void forgetAll();

  private:
    static std::map<int, int>& outstanding();
};
