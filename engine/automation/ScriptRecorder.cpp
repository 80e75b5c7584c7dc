// Every line is flushed as it is written: a session that crashes is the one most worth replaying.
#include "engine/automation/ScriptRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/backend/Backend.h"
#include "engine/base/Log.h"
#include "engine/runtime/EventDispatcher.h"

namespace engine::automation {

ScriptRecorder::~ScriptRecorder() {
    if (_file) std::fclose(_file);
}

bool ScriptRecorder::open(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        error = path + ": cannot write the recording: " + std::strerror(errno);
        return false;
    }
    _file = file;
    _path = path;
    return true;
}

std::string ScriptRecorder::formatCoordinate(float value) {
    char text[128];
    // Nine significant digits give back the same float; an exponent would not parse as a coordinate.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    if (!std::strchr(text, 'e')) return text;
    // Very large or very small: the exact decimal expansion, trimmed.
    std::snprintf(text, sizeof text, "%.60f", static_cast<double>(value));
    std::string out = text;
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
    return out;
}

void ScriptRecorder::writeLine(const std::string& line) {
    if (!_file || _failed) return;
    if (std::fputs(line.c_str(), _file) < 0 || std::fputc('\n', _file) == EOF || std::fflush(_file) != 0) {
        _failed = true;
        logError("the recording %s could not be written on: %s", _path.c_str(), std::strerror(errno));
    }
}

void ScriptRecorder::comment(const std::string& text) {
    writeLine("# " + text);
}

void ScriptRecorder::option(const std::string& name, const std::string& value) {
    writeLine(value.empty() ? "option " + name : "option " + name + " " + value);
}

void ScriptRecorder::record(std::uint64_t tick, const InputEvent& event, Vec2 designPoint) {
    const std::string stamp = "@" + std::to_string(tick) + " ";
    const auto at = [&](const char* name) {
        return stamp + name + " " + formatCoordinate(designPoint.x) + " " + formatCoordinate(designPoint.y);
    };
    switch (event.type) {
        case InputEvent::Type::PointerDown:
            writeLine(at("down"));
            break;
        case InputEvent::Type::PointerMove:
            writeLine(at("move"));
            break;
        case InputEvent::Type::PointerUp:
            writeLine(at("up"));
            break;
        case InputEvent::Type::KeyReleased:
            // The back key is the only key the game hears.
            if (event.keyCode == kKeyCodeBack) writeLine(stamp + "back");
            break;
        case InputEvent::Type::Background:
            writeLine(stamp + "background");
            break;
        case InputEvent::Type::Foreground:
            writeLine(stamp + "foreground");
            break;
        case InputEvent::Type::Resized:
            if (event.x > 0 && event.y > 0) {
                writeLine(stamp + "resize " + std::to_string(static_cast<long long>(event.x)) + " " +
                          std::to_string(static_cast<long long>(event.y)));
            }
            break;
        case InputEvent::Type::Quit:
        case InputEvent::Type::Exposed:  // a picture to draw again: nothing the game hears
            break;
    }
}

void ScriptRecorder::finish(std::uint64_t ticksDone) {
    if (!_file) return;
    writeLine("@" + std::to_string(ticksDone + 1) + " quit");
    std::fclose(_file);
    _file = nullptr;
}

}  // namespace engine::automation
