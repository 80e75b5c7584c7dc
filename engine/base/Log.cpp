#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <deque>

namespace engine {

namespace {
constexpr std::size_t kCapacity = 4000;
std::deque<std::string> lines;
bool echo = true;

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (length < 0) return fmt;
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    return text;
}

void keep(std::string text) {
    if (lines.size() == kCapacity) lines.pop_front();
    lines.push_back(std::move(text));
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = format(fmt, args);
    va_end(args);
    if (echo) std::fprintf(stderr, "%s\n", text.c_str());
    keep(std::move(text));
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string text = "error: " + format(fmt, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", text.c_str());
    keep(std::move(text));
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
void setLogEcho(bool on) {
    echo = on;
}

}  // namespace engine
