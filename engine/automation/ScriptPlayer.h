// Plays a parsed input script: injects its touches and keys and runs its dumps, shots, quit and the
// application's own commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/automation/Script.h"

namespace engine::automation {

class ScriptPlayer {
  public:
    explicit ScriptPlayer(Script script);

    /** Runs, in order, every command stamped with `tick` or earlier that has not run yet. Touches go
        straight to the event dispatcher in design units; `quit` asks the director to end. */
    void runCommandsUntil(std::uint64_t tick);
    /** Runs the commands stamped `@end`; the ones of ticks never reached are dropped. */
    void runCommandsAtEnd();
    /** Commands not run yet. */
    std::size_t getPendingCount() const { return _script.getCommands().size() - _next; }
    /** Number of dumps and shots that could not be written (each is also logged). */
    int getFailureCount() const { return _failures; }

  private:
    void run(const ScriptCommand& command);

    Script _script;
    std::size_t _next = 0;
    int _failures = 0;
};

}  // namespace engine::automation
