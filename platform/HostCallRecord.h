// The record of every call that reached the host, kept for tests and the state dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    void add(HostCall call) { _calls.push_back(std::move(call)); }
    /** Adds a call made now, stamped with the ticks done so far. */
    void record(const std::string& method, const std::string& signature,
                const std::vector<NativeArgument>& args);
    const std::vector<HostCall>& getCalls() const { return _calls; }
    void clear() { _calls.clear(); }

  private:
    std::vector<HostCall> _calls;
};
