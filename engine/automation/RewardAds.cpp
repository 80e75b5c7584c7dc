#include "engine/automation/RewardAds.h"

#include "engine/base/Log.h"

namespace engine::automation {

namespace {
RewardAdsMode mode = RewardAdsMode::Auto;
RewardHandler handler;
}  // namespace

void setRewardAdsMode(RewardAdsMode newMode) {
    mode = newMode;
}

RewardAdsMode getRewardAdsMode() {
    return mode;
}

void setRewardHandler(RewardHandler newHandler) {
    handler = std::move(newHandler);
}

bool hasRewardHandler() {
    return static_cast<bool>(handler);
}

void deliverRewardResult(bool success, int kind) {
    if (!handler) {
        log("reward %s %d: no reward handler is registered", success ? "success" : "failed", kind);
        return;
    }
    // A copy, so a handler that replaces itself is not destroyed while it runs.
    RewardHandler current = handler;
    current(success, kind);
}

}  // namespace engine::automation
