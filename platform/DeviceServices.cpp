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
    NativeCallInterface& host = calls();
    if (!host.hasStaticMethod(kHostActivityClass, name, signature)) return;
    host.callStaticVoidMethod(kHostActivityClass, name, signature, args);
}
}  // namespace

void DeviceServices::setNativeCalls(NativeCallInterface* native) {
    installed = native;
}

NativeCallInterface* DeviceServices::getNativeCalls() {
    return &calls();
}

void DeviceServices::showLeaderboard() {
    call("showLeaderboards", "()V", {});
}

void DeviceServices::updateTopScore(int score) {
    call("updateTopScoreLeaderboard", "(I)V", {score});
}
