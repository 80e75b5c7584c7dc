/*
 * Hands an advertisement's outcome to the scene that is current when the answer arrives, which
 * need not be the one that asked, and drops it with a log line when there is none.
 */
#include "platform/HostCallbacks.h"

#include "engine/base/Log.h"
#include "scene/HelloWorld.h"

void HostCallbacks::successRewardAd(int kind) {
    rewardAdEnded(true, kind);
}

void HostCallbacks::failedRewardAd(int kind) {
    rewardAdEnded(false, kind);
}

void HostCallbacks::rewardAdEnded(bool success, int kind) {
    if (currentScene == nullptr) {
        engine::log("%sRewardAd(%d) came with no game scene; ignored", success ? "success" : "failed", kind);
        return;
    }
    if (success) {
        currentScene->successRewardAd(kind);
    } else {
        currentScene->failedRewardAd(kind);
    }
}
