/*
 * Splits the time from main() to the first frame into exclusive totals per part. One mark, _since,
 * divides the time already charged from the time still to charge: each change of part charges the
 * gap to the current part and moves the mark, so the totals add up to the whole span. Scopes drive
 * the changes through enter() and leave(), with a stack of the paused parts. enable() has to come
 * first, and finishFirstFrame() ends the charging.
 */
#include "engine/automation/StartupProfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/runtime/Director.h"

namespace engine::automation {

namespace {
// Indexed by Part, so the order must be the enum's; the assertion below catches a missing name,
// not two swapped ones.
constexpr const char* kPartNames[] = {"other", "sdl",    "window", "textures", "fonts",
                                      "audio", "launch", "ticks",  "frame"};
static_assert(std::size(kPartNames) == static_cast<std::size_t>(StartupProfile::Part::Count));

double toMilliseconds(StartupProfile::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

StartupProfile& StartupProfile::getInstance() {
    static StartupProfile profile;
    return profile;
}

bool StartupProfile::isRequested() {
    const char* value = std::getenv("ZANTIC_PRINT_STARTUP");
    return value && (std::strcmp(value, "1") == 0 || std::strcmp(value, "2") == 0);
}

bool StartupProfile::isBreakdownRequested() {
    const char* value = std::getenv("ZANTIC_PRINT_STARTUP");
    return value && std::strcmp(value, "2") == 0;
}

// The mark starts at main's entry, not at this call, so the time in between is charged as well, to
// Other.
void StartupProfile::enable(Clock::time_point mainEntry) {
    reset();
    _enabled = true;
    _mainEntry = mainEntry;
    _since = mainEntry;
}

void StartupProfile::charge(Clock::time_point now) {
    _totals[static_cast<std::size_t>(_current)] += now - _since;
    _since = now;
}

// Launch entered at 10 ms, Fonts inside it from 14 to 20, Launch left at 25: Other gets 10 ms,
// Launch 4 + 5 = 9 and Fonts 6.
void StartupProfile::enter(Part part) {
    if (!isActive()) return;
    charge(Clock::now());
    _stack.push_back(_current);
    _current = part;
}

void StartupProfile::leave() {
    if (!isActive() || _stack.empty()) return;
    charge(Clock::now());
    _current = _stack.back();
    _stack.pop_back();
}

void StartupProfile::finishFirstFrame() {
    if (!isActive()) return;
    // One clock reading serves both the last charge and the reported time, so the parts sum to the
    // printed total.
    _firstFrame = Clock::now();
    charge(_firstFrame);
    _finished = true;
    std::fputs(formatReport().c_str(), stderr);
    std::fflush(stderr);
}

// Asks for _enabled and not isActive(), which is already false once the first frame is done.
void StartupProfile::finishRun() {
    if (!_enabled) return;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
    const Director& director = Director::getInstance();
    std::fprintf(stderr, "startup: run ended (monotonic %lld ns) after %llu ticks and %llu frames\n",
                 static_cast<long long>(ns), static_cast<unsigned long long>(director.getTickCount()),
                 static_cast<unsigned long long>(director.getPresentedFrameCount()));
    std::fflush(stderr);
}

double StartupProfile::getMilliseconds(Part part) const {
    return toMilliseconds(_totals[static_cast<std::size_t>(part)]);
}

std::string StartupProfile::formatReport() const {
    char line[160];
    const auto monotonic =
        std::chrono::duration_cast<std::chrono::nanoseconds>(_firstFrame.time_since_epoch()).count();
    std::snprintf(line, sizeof line, "startup: first frame %.2f ms after main (monotonic %lld ns)\n",
                  toMilliseconds(_firstFrame - _mainEntry), static_cast<long long>(monotonic));
    std::string report = line;
    report += "startup: breakdown";
    for (std::size_t i = 0; i < _totals.size(); ++i) {
        std::snprintf(line, sizeof line, "%s %s %.2f ms", i == 0 ? "" : ",", kPartNames[i],
                      toMilliseconds(_totals[i]));
        report += line;
    }
    report += '\n';
    return report;
}

void StartupProfile::reset() {
    *this = StartupProfile();
}

// Remembers whether it entered: a scope opened before enable() must not pop a part that it never
// pushed.
StartupProfile::Scope::Scope(Part part) : _active(getInstance().isActive()) {
    if (_active) getInstance().enter(part);
}

StartupProfile::Scope::~Scope() {
    if (_active) getInstance().leave();
}

}  // namespace engine::automation
