// One run of the game as the command line asks for it: the application, its script, the autoplayer and the
// turn limit around one runner. The desktop runs it to the end; the browser steps it a frame at a time.
#pragma once

#include <cstdint>
#include <optional>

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

  private:
    const CommandLineOptions& _options;
    engine::automation::ScriptPlayer _player;
    TurnCounter _turns;
    std::optional<AutoPlayer> _autoPlayer;
    GameApplication _application;
    engine::Runner _runner;
};
