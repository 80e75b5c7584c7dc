// How rewarded advertisements are answered on the desktop: by the desktop host itself, or by a script's
// `reward` lines, which stand in for the host's answer.
#pragma once

#include "engine/automation/Script.h"

enum class RewardAdsMode {
    Auto,    // the desktop host grants each request by itself after a short pause
    Manual,  // only the script's `reward` lines answer
};

/** The script's `reward success|failed K` line: the host reports that the advertisement of kind K ended,
    through the same callbacks as a real host. */
engine::automation::HostCommand rewardScriptCommand();
