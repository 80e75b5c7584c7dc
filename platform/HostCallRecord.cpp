/*
 * Appends each host call to one process-wide list, stamped with the Director's tick count when it
 * is recorded.
 */
#include "platform/HostCallRecord.h"

#include "engine/runtime/Director.h"

HostCallRecord& HostCallRecord::getInstance() {
    static HostCallRecord record;
    return record;
}

void HostCallRecord::record(const std::string& method, const std::string& signature,
                            const std::vector<NativeArgument>& args) {
    add({engine::Director::getInstance().getTickCount(), method, signature, args});
}
