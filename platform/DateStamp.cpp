/*
 * Takes the seconds and the local calendar time from one std::time reading, and cuts both seconds
 * and milliseconds to 32 bits.
 */
#include "platform/DateStamp.h"

#include <sys/time.h>

namespace {
timeval now() {
    timeval tv{};
    ::gettimeofday(&tv, nullptr);
    return tv;
}
}  // namespace

DateStamp::DateStamp() {
    const std::time_t seconds = std::time(nullptr);
    _seconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds));
    ::localtime_r(&seconds, &_localTime);
    const timeval tv = now();
    _milliseconds = millisecondsAt(tv.tv_sec, tv.tv_usec);
}

int DateStamp::milliSecond() const {
    const timeval tv = now();
    return millisecondsAt(tv.tv_sec, tv.tv_usec);
}

int DateStamp::millisecondsAt(std::int64_t seconds, std::int64_t microseconds) {
    // Unsigned arithmetic keeps the low 32 bits without overflow.
    const std::uint64_t ms =
        static_cast<std::uint64_t>(seconds) * 1000u + static_cast<std::uint64_t>(microseconds / 1000);
    // For example, 1700000000 seconds are 1700000000000 ms, whose low 32 bits are 3487918080,
    // which reads as −807049216 when signed.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}
