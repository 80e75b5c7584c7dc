/*
 * Formats each message and passes it through one function that echoes it to stderr if its level is
 * high enough, writes it to the log file if one is open, and keeps it in a bounded queue. Opening
 * a file first replays that queue, so the file also holds what was logged before it. The state is
 * global and has no lock, so calls must not overlap between threads.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace engine {

namespace {
constexpr std::size_t kCapacity = 4000;
constexpr LogLevel kDefaultEchoLevel = LogLevel::Warning;
std::deque<std::string> lines;
LogLevel echoLevel = kDefaultEchoLevel;
std::FILE* file = nullptr;

std::string format(const char* fmt, va_list args) {
    // The measuring pass uses up the argument list it is given, so it works on a copy and leaves
    // the original for the pass that writes.
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length < 0) return fmt;
    std::string text(static_cast<std::size_t>(length), '\0');
    // The extra byte is for the terminator, which lands on the string's own closing null.
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

void write(LogLevel level, std::string text) {
    if (level >= echoLevel) std::fprintf(stderr, "%s\n", text.c_str());
    if (file) std::fprintf(file, "%s\n", text.c_str());
    if (lines.size() == kCapacity) lines.pop_front();
    lines.push_back(std::move(text));
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Debug, format(fmt, args));
    va_end(args);
}
void logInfo(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Info, format(fmt, args));
    va_end(args);
}
void logWarning(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Warning, "warning: " + format(fmt, args));
    va_end(args);
}
void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    write(LogLevel::Error, "error: " + format(fmt, args));
    va_end(args);
}

std::vector<std::string> getLogLines() {
    return {lines.begin(), lines.end()};
}
std::size_t getLogCapacity() {
    return kCapacity;
}
void clearLog() {
    lines.clear();
}

void setLogEchoLevel(LogLevel lowest) {
    echoLevel = lowest;
}
LogLevel getLogEchoLevel() {
    return echoLevel;
}
void setLogEcho(bool echo) {
    // Errors still reach stderr when echo is off, because no level lies above Error.
    echoLevel = echo ? kDefaultEchoLevel : LogLevel::Error;
}

bool openLogFile(const std::string& path) {
    // Any earlier file is flushed and closed first, even when opening the new one then fails.
    closeLogFile();
    file = std::fopen(path.c_str(), "we");
    if (!file) return false;
    // Line by line, so that a run that crashes still leaves what led up to it.
    std::setvbuf(file, nullptr, _IOLBF, 0);
    for (const std::string& line : lines) std::fprintf(file, "%s\n", line.c_str());
    return true;
}

void closeLogFile() {
    if (file) std::fclose(file);
    file = nullptr;
}

}  // namespace engine
