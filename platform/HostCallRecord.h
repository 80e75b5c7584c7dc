// The record of the calls that reached the host (the newest few thousand), kept for tests and the state
// dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/BoundedRecord.h"
#include "platform/NativeCallInterface.h"

struct HostCall {
    std::uint64_t tick = 0;
    std::string method;
    std::string signature;
    std::vector<NativeArgument> args;
};

class HostCallRecord {
  public:
    static HostCallRecord& getInstance();
    /** Appends a call; past the record's capacity the oldest calls go. */
    void add(HostCall call) { _calls.add(std::move(call)); }
    /** Adds a call made now, stamped with the ticks done so far. */
    void record(const std::string& method, const std::string& signature,
                const std::vector<NativeArgument>& args);
    /** The calls kept, oldest first: the newest engine::BoundedRecord<HostCall>::kDefaultCapacity at most
        (every game over and every scene reports a score, so keeping all would grow without end). */
    const std::vector<HostCall>& getCalls() const { return _calls.entries(); }
    void clear() { _calls.clear(); }

  private:
    engine::BoundedRecord<HostCall> _calls;
};
