// How rewarded advertisements are answered on the desktop, and the game's handler for their outcome.
#pragma once

#include <functional>

namespace engine::automation {

enum class RewardAdsMode {
    Auto,    // the desktop host grants each request by itself after a short pause
    Manual,  // only the script's `reward` lines answer
};

/** Set from the command line (--reward-ads); Auto until then. */
void setRewardAdsMode(RewardAdsMode mode);
RewardAdsMode getRewardAdsMode();

/** The game's handler for the end of a rewarded advertisement: success or failure, and the kind the
    request named. An empty function removes it. */
using RewardHandler = std::function<void(bool success, int kind)>;
void setRewardHandler(RewardHandler handler);
bool hasRewardHandler();

/** The host reports the end of a rewarded advertisement (a script `reward` line): calls the handler,
    or logs a line when the game registered none. */
void deliverRewardResult(bool success, int kind);

}  // namespace engine::automation
