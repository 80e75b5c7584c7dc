#include "platform/RecordingNativeCalls.h"

#include "engine/runtime/Director.h"
#include "platform/HostCallRecord.h"

bool RecordingNativeCalls::hasStaticMethod(const std::string&, const std::string&, const std::string&) {
    return true;
}

void RecordingNativeCalls::callStaticVoidMethod(const std::string&, const std::string& name,
                                                const std::string& signature,
                                                const std::vector<NativeArgument>& args) {
    HostCallRecord::getInstance().add(
        {engine::Director::getInstance().getTickCount(), name, signature, args});
}
