// The game's side of the calls to the host activity: toasts, message boxes, share, leaderboard,
// achievements and advertisements. Each call looks its method up first and is skipped when the host lacks it.
#pragma once

#include <string>

class NativeCallInterface;

class DeviceServices {
  public:
    DeviceServices() {}
    ~DeviceServices() {}

    /** The interface the calls go through (not owned); by default one that only records them. */
    static void setNativeCalls(NativeCallInterface* calls);
    static NativeCallInterface* getNativeCalls();

    static void showToastMessage(const std::string& text);
    static void showMessageBox(const std::string& text);
    static void showMessageAlertBox(const std::string& text, int number);
    /** The same host method as showMessageAlertBox. */
    static void showMessageAlertBoxDestroy(const std::string& text, int number);
    /** Shares the store link and the screenshot at `path` (empty when the capture failed); `request`
        tells one share from the next. */
    static void showShareView(const std::string& storeLink, const std::string& path, int request);
    static void showShareView();
    static void showLeaderboard();
    static void updateTopScore(int score);
    static void updateAchievement(int first, int second);
    static void showAchievements();
    static void showBanner();
    static void hideBanner();
    static void showInterstitial();
    /** Asks for a rewarded advertisement; the host answers successRewardAd or failedRewardAd with `kind`. */
    static void showRewardAd(int kind);
};
