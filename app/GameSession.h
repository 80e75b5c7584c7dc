// One run of the game as the command line asks for it: the application, its script, the autoplayer and the
// turn limit around one runner. The desktop runs it to the end; the browser steps it a frame at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/CommandLine.h"
#include "app/GameApplication.h"
#include "app/TurnCounter.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptPlayer.h"
#include "engine/runtime/Runner.h"

namespace engine {
class Backend;
}

class GameSession {
  public:
    /** `options` must outlive the session; `seed` is the one the run was seeded with (the autoplayer's
        choices follow it). */
    GameSession(engine::Backend& backend, const CommandLineOptions& options,
                engine::automation::Script script, std::uint32_t seed);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::Runner& getRunner() { return _runner; }

    /** Reads the command line and the script it names, with the game's own script commands and the
        script's settings of play beneath the command line's own. Prints the help, the version or the
        problem when that is what the command line comes to, and returns the status to end with then;
        nothing when the run goes on. */
    static std::optional<int> readRequest(const std::vector<std::string>& arguments,
                                          CommandLineOptions& options, engine::automation::Script& script);

  private:
    const CommandLineOptions& _options;
    engine::automation::ScriptPlayer _player;
    TurnCounter _turns;
    std::optional<AutoPlayer> _autoPlayer;
    GameApplication _application;
    engine::Runner _runner;
};
