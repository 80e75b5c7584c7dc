// The debug log: printf-style lines, printed to stderr and kept in memory for the state dump.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

/** Writes one debug line (printf format). */
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/** Writes one error line, always printed. */
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/** The last lines written, oldest first (at most getLogCapacity()). */
std::vector<std::string> getLogLines();
std::size_t getLogCapacity();
void clearLog();
/** Whether debug lines are also printed to stderr (errors always are). */
void setLogEcho(bool echo);

}  // namespace engine
