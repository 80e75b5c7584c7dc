// Every operation of DeviceServices with the host method, signature and arguments it must arrive as, for
// the tests of each host (a recording stand-in, the desktop host, the JVM).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/DeviceServices.h"
#include "platform/NativeCallInterface.h"

namespace platform_test {

struct HostOperation {
    std::function<void()> invoke;
    std::string method, signature;
    std::vector<NativeArgument> args;
};

/** The fourteen operations in the order of the bridge's table, with Korean, Japanese and a character
    beyond the 16-bit range among the texts. */
inline std::vector<HostOperation> everyHostOperation() {
    const std::string text = "(Ljava/lang/String;)V", textInt = "(Ljava/lang/String;I)V";
    return {
        {[] { DeviceServices::showToastMessage("저장했습니다"); },
         "showToastMessage",
         text,
         {"저장했습니다"}},
        {[] { DeviceServices::showMessageBox("保存しました"); }, "showMessageBox", text, {"保存しました"}},
        {[] { DeviceServices::showMessageAlertBox("Quit?", 2); },
         "showMessageAlertBox",
         textInt,
         {"Quit?", 2}},
        {[] { DeviceServices::showMessageAlertBoxDestroy("공을 파괴할까요?", 1); },
         "showMessageAlertBox",
         textInt,
         {"공을 파괴할까요?", 1}},
        {[] {
             DeviceServices::showShareView("https://zantic.example/get", "/data/スクリーン 🎉.png",
                                           -1034816262);
         },
         "showShareView",
         "(Ljava/lang/String;Ljava/lang/String;I)V",
         {"https://zantic.example/get", "/data/スクリーン 🎉.png", -1034816262}},
        {[] { DeviceServices::showShareView(); }, "showShareView", "()V", {}},
        {[] { DeviceServices::showLeaderboard(); }, "showLeaderboards", "()V", {}},
        {[] { DeviceServices::updateTopScore(57); }, "updateTopScoreLeaderboard", "(I)V", {57}},
        {[] { DeviceServices::updateAchievement(3, 4); }, "updateAchievement", "(II)V", {3, 4}},
        {[] { DeviceServices::showAchievements(); }, "showAchievements", "()V", {}},
        {[] { DeviceServices::showBanner(); }, "showBanner", "()V", {}},
        {[] { DeviceServices::hideBanner(); }, "hideBanner", "()V", {}},
        {[] { DeviceServices::showInterstitial(); }, "showInterstitial", "()V", {}},
        {[] { DeviceServices::showRewardAd(1); }, "showRewardAd", "(I)V", {1}},
    };
}

}  // namespace platform_test
