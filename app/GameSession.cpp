/*
 * Turns the program's arguments into a session that is ready to run. Reading the request comes
 * first and yields either an exit status, when the run should stop there, or nothing, when play
 * may start. The constructor then joins the runner to the script player, the tick limit and a hook
 * that counts turns and drives the automatic player. It acts on the options as it runs, so they
 * must be settled by then.
 */
#include "app/GameSession.h"

#include <cstdio>

#include "engine/backend/Backend.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "platform/desktop/RewardAds.h"

std::optional<int> GameSession::readRequest(const std::vector<std::string>& arguments,
                                            CommandLineOptions& options, engine::automation::Script& script) {
    std::string error;
    if (!CommandLine::parse(arguments, options, error)) {
        std::fprintf(stderr, "zantic: %s\n", error.c_str());
        return CommandLine::kUsageErrorStatus;
    }
    // Answered before the script is loaded, so a broken script cannot hide the help. Help wins
    // over --version when both are given.
    if (options.help) {
        std::fputs(CommandLine::getHelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zantic %s\n", engine::Runner::getVersion());
        return 0;
    }
    // A bad script stops the run before anything starts, like a bad option.
    if (!options.scriptFile.empty() &&
        !engine::automation::Script::loadFile(options.scriptFile, script, error, {rewardScriptCommand()})) {
        std::fprintf(stderr, "zantic: %s\n", error.c_str());
        return CommandLine::kUsageErrorStatus;
    }
    // A recorded session carries its settings of play; the command line's own still win.
    if (!script.getOptionArguments().empty() &&
        !CommandLine::parseWithScriptOptions(script.getOptionArguments(), arguments, options, error)) {
        std::fprintf(stderr, "zantic: %s: %s\n", options.scriptFile.c_str(), error.c_str());
        return CommandLine::kUsageErrorStatus;
    }
    return std::nullopt;
}

GameSession::GameSession(engine::Backend& backend, const CommandLineOptions& options,
                         engine::automation::Script script, std::uint32_t seed)
    : _options(options), _player(std::move(script)), _runner(backend, _application) {
    if (_options.autoplay) _autoPlayer.emplace(seed);
    _application.setEndlessContinue(_options.endlessContinue);
    _runner.setScriptPlayer(&_player);
    _runner.setMaxTicks(_options.maxTicks);
    // The hook captures `this`, so the session must stay at its address while the runner can call
    // it.
    _runner.setTickHook([this](std::uint64_t tick) {
        _turns.observe();
        // Checked before the automatic player acts, so it makes no touch once the limit is
        // reached.
        if (_options.turns && _turns.getCount() >= *_options.turns) {
            engine::Director::getInstance().end();
            return;
        }
        if (_autoPlayer) _autoPlayer->beforeTick(tick);
    });
    if (_options.autoplay) {
        // The demo plays alone: a player's touch would fight its own, and the back key leaves it.
        _runner.setInputFilter([](const engine::InputEvent& event) {
            if (event.type == engine::InputEvent::Type::KeyReleased && event.keyCode == engine::kKeyCodeBack)
                engine::Director::getInstance().end();
            // Every event is turned away, the back key included. The automatic player is
            // unaffected, as it calls the event dispatcher directly.
            return false;
        });
    }
}
