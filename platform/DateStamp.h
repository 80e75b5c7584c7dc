// A reading of the wall clock that stamps share requests: milliseconds, seconds and local calendar time.
#pragma once

#include <cstdint>
#include <ctime>

class DateStamp {
  public:
    /** Reads the wall clock (microsecond resolution) once. */
    DateStamp();

    /** The clock read again now: seconds × 1000 + microseconds / 1000 since 1970-01-01 UTC, in its low
        32 bits as a signed number (it wraps). */
    int milliSecond() const;
    /** The same arithmetic for a given time since 1970-01-01 UTC. */
    static int millisecondsAt(std::int64_t seconds, std::int64_t microseconds);

    std::int32_t getMilliseconds() const { return _milliseconds; }
    std::int32_t getSeconds() const { return _seconds; }
    const std::tm& getLocalTime() const { return _localTime; }

  private:
    std::int32_t _milliseconds = 0;
    std::int32_t _seconds = 0;
    std::tm _localTime{};
};
