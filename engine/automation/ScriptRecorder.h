// Writes the input that reaches the game as an input script, so that a session replays headless.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
struct InputEvent;
}

namespace engine::automation {

class ScriptRecorder {
  public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    /** Creates (or replaces) the script file; false, with `error` saying why, when it cannot be written. */
    bool open(const std::string& path, std::string& error);
    bool isOpen() const { return _file != nullptr; }

    /** Writes `# text` on a line of its own. */
    void comment(const std::string& text);
    /** Writes `option NAME [VALUE]`: a setting of the run that replaying must repeat. */
    void option(const std::string& name, const std::string& value = {});
    /** Writes the event delivered before the update of tick `tick`; pointer events at `designPoint`.
        A quit is not written here: finish() ends every recording with one. */
    void record(std::uint64_t tick, const InputEvent& event, Vec2 designPoint);
    /** Writes `quit` for the tick after the last one run, so the replay ends where the session did,
        and closes the file. */
    void finish(std::uint64_t ticksDone);

    /** A coordinate written so that reading it back gives the same float, without an exponent. */
    static std::string formatCoordinate(float value);

  private:
    void writeLine(const std::string& line);

    std::FILE* _file = nullptr;
    std::string _path;
    bool _failed = false;
};

}  // namespace engine::automation
