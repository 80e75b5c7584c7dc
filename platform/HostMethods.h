// The host activity's static methods the game calls, with their JVM-style signatures: every host offers
// exactly these.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "platform/NativeCallInterface.h"

inline constexpr std::array<std::pair<const char*, const char*>, 13> kHostMethods = {{
    {"showToastMessage", "(Ljava/lang/String;)V"},
    {"showMessageBox", "(Ljava/lang/String;)V"},
    {"showMessageAlertBox", "(Ljava/lang/String;I)V"},
    {"showShareView", "(Ljava/lang/String;Ljava/lang/String;I)V"},
    {"showShareView", "()V"},
    {"showLeaderboards", "()V"},
    {"updateTopScoreLeaderboard", "(I)V"},
    {"updateAchievement", "(II)V"},
    {"showAchievements", "()V"},
    {"showBanner", "()V"},
    {"hideBanner", "()V"},
    {"showInterstitial", "()V"},
    {"showRewardAd", "(I)V"},
}};

/** Whether the host activity has the method `name` of `signature`. */
inline bool isHostMethod(const std::string& className, const std::string& name,
                         const std::string& signature) {
    if (className != kHostActivityClass) return false;
    for (const auto& [method, methodSignature] : kHostMethods) {
        if (name == method && signature == methodSignature) return true;
    }
    return false;
}
