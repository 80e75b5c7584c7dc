// The host's calls into the game: the end of a rewarded advertisement, handed to the current game scene.
// The native functions of the host bridge, the desktop host and a script's `reward` line all come here.
#pragma once

class HostCallbacks {
  public:
    /** The advertisement of `kind` ended well: currentScene->successRewardAd(kind), logged when no game
        scene exists. */
    static void successRewardAd(int kind);
    /** The advertisement of `kind` ended badly: currentScene->failedRewardAd(kind), likewise. */
    static void failedRewardAd(int kind);
    /** One of the two by outcome. */
    static void rewardAdEnded(bool success, int kind);
};
