/*
 * Says yes to every lookup, so no call made through DeviceServices is skipped, and passes each
 * call on to HostCallRecord without its class name.
 */
#include "platform/RecordingNativeCalls.h"

#include "platform/HostCallRecord.h"

bool RecordingNativeCalls::hasStaticMethod(const std::string&, const std::string&, const std::string&) {
    return true;
}

void RecordingNativeCalls::callStaticVoidMethod(const std::string&, const std::string& name,
                                                const std::string& signature,
                                                const std::vector<NativeArgument>& args) {
    HostCallRecord::getInstance().record(name, signature, args);
}
