#include "app/GameSession.h"

#include "engine/backend/Backend.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

GameSession::GameSession(engine::Backend& backend, const CommandLineOptions& options,
                         engine::automation::Script script, std::uint32_t seed)
    : _options(options), _player(std::move(script)), _runner(backend, _application) {
    if (_options.autoplay) _autoPlayer.emplace(seed);
    _application.setEndlessContinue(_options.endlessContinue);
    _runner.setScriptPlayer(&_player);
    _runner.setMaxTicks(_options.maxTicks);
    _runner.setTickHook([this](std::uint64_t tick) {
        _turns.observe();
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
            return false;
        });
    }
}
