#include "platform/HostCallRecord.h"

HostCallRecord& HostCallRecord::getInstance() {
    static HostCallRecord record;
    return record;
}
