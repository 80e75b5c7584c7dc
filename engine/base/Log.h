// The engine's log: printf-style lines at four levels, all kept in memory for the state dump and written
// to the log file once one is open; only those at the echo level or above are printed to stderr.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/** Writes one debug line (printf format): what happened, for whoever looks into a run. */
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
/** Writes one line of a notable event the game handled itself (a damaged file set aside, say). */
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
/** Writes one line of a problem the player may want to know of, prefixed "warning: ". */
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
/** Writes one error line, prefixed "error: ". */
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

/** The last lines written, oldest first (at most getLogCapacity()). */
std::vector<std::string> getLogLines();
std::size_t getLogCapacity();
void clearLog();

/** The lowest level printed to stderr (Warning unless set). */
void setLogEchoLevel(LogLevel lowest);
LogLevel getLogEchoLevel();
/** false prints errors only; true goes back to the default level. */
void setLogEcho(bool echo);

/** Writes the lines kept so far to `path` (replacing what it held), then every line as it comes. False,
    and nothing written, when the file cannot be opened. */
bool openLogFile(const std::string& path);
void closeLogFile();

}  // namespace engine
