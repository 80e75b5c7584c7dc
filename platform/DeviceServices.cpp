/*
 * Turns each game request into a call of a static method on the host activity, named by text and
 * signature. The public methods only choose the name, the signature and the arguments; the lookup
 * and the call itself happen in one helper. The host is a single process-wide pointer, and while
 * it is null the calls go to a recording host.
 */
#include "platform/DeviceServices.h"

#include "platform/NativeCallInterface.h"
#include "platform/RecordingNativeCalls.h"

namespace {
NativeCallInterface* installed = nullptr;

NativeCallInterface& calls() {
    static RecordingNativeCalls recording;
    return installed ? *installed : recording;
}

// Looks the method up and calls it; a method the host lacks is skipped silently.
void call(const char* name, const char* signature, const std::vector<NativeArgument>& args) {
    // The host is fetched once, so the lookup and the call go to the same object.
    NativeCallInterface& host = calls();
    if (!host.hasStaticMethod(kHostActivityClass, name, signature)) return;
    host.callStaticVoidMethod(kHostActivityClass, name, signature, args);
}

// In a JVM signature the parentheses hold the argument types and the V after them is the void
// result. The argument list given to call must match in number and order, since nothing here
// compares the two.
constexpr const char* kVoid = "()V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kTextInt = "(Ljava/lang/String;I)V";
}  // namespace

// Null brings the recording host back. The pointer is kept as given, so its object must live until
// another one is set.
void DeviceServices::setNativeCalls(NativeCallInterface* native) {
    installed = native;
}

NativeCallInterface* DeviceServices::getNativeCalls() {
    return &calls();
}

void DeviceServices::showToastMessage(const std::string& text) {
    call("showToastMessage", kText, {text});
}

void DeviceServices::showMessageBox(const std::string& text) {
    call("showMessageBox", kText, {text});
}

void DeviceServices::showMessageAlertBox(const std::string& text, int number) {
    call("showMessageAlertBox", kTextInt, {text, number});
}

void DeviceServices::showMessageAlertBoxDestroy(const std::string& text, int number) {
    call("showMessageAlertBox", kTextInt, {text, number});
}

void DeviceServices::showShareView(const std::string& storeLink, const std::string& path, int request) {
    call("showShareView", "(Ljava/lang/String;Ljava/lang/String;I)V", {storeLink, path, request});
}

// This shares its name with the three-argument form, so only the signature and the empty argument
// list tell a host which one is meant.
void DeviceServices::showShareView() {
    call("showShareView", kVoid, {});
}

void DeviceServices::showLeaderboard() {
    call("showLeaderboards", kVoid, {});
}

void DeviceServices::updateTopScore(int score) {
    call("updateTopScoreLeaderboard", "(I)V", {score});
}

void DeviceServices::updateAchievement(int first, int second) {
    call("updateAchievement", "(II)V", {first, second});
}

void DeviceServices::showAchievements() {
    call("showAchievements", kVoid, {});
}

void DeviceServices::showBanner() {
    call("showBanner", kVoid, {});
}

void DeviceServices::hideBanner() {
    call("hideBanner", kVoid, {});
}

void DeviceServices::showInterstitial() {
    call("showInterstitial", kVoid, {});
}

void DeviceServices::showRewardAd(int kind) {
    call("showRewardAd", "(I)V", {kind});
}
