/*
 * Walks the tick-sorted command list once, with a cursor, and turns each command into a call on
 * the engine: touches and keys go to the event dispatcher, quit, resizes and shots through the
 * director, changes of focus to the application. The cursor only moves forward, so a command runs
 * at most once. Calling runCommandsAtEnd() before the run is over gives up the ticks still
 * pending. A dump or shot that fails is logged and counted, and the script goes on.
 */
#include "engine/automation/ScriptPlayer.h"

#include <filesystem>
#include <system_error>

#include "engine/automation/StateDump.h"
#include "engine/backend/Backend.h"
#include "engine/base/Log.h"
#include "engine/render/View.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"

namespace engine::automation {

namespace {

// Relative paths are the current directory's; missing folders on the way are created.
void makeParentFolders(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name such as "a.json" has no parent: there is nothing to create.
    if (parent.empty()) return;
    // The error_code overload does not throw; its result is ignored here, as the callers go by
    // whether the write itself succeeds.
    std::error_code error;
    std::filesystem::create_directories(parent, error);
}

// Draws a frame first, so that the picture shows what earlier commands of the same tick changed.
// False without a backend, before anything is drawn or created.
bool writeShot(const std::string& path) {
    Director& director = Director::getInstance();
    Backend* backend = director.getBackend();
    if (!backend) return false;
    director.drawFrame();
    makeParentFolders(path);
    return backend->capturePng(path);
}

}  // namespace

ScriptPlayer::ScriptPlayer(Script script) : _script(std::move(script)) {}

// With commands at ticks 0, 3, 3 and 5, a call with 3 runs the first three and leaves the cursor
// at 3. The cursor moves on before the command runs, so getPendingCount() no longer counts a
// command that is running.
void ScriptPlayer::runCommandsUntil(std::uint64_t tick) {
    const auto& commands = _script.getCommands();
    while (_next < commands.size() && commands[_next].tick <= tick) run(commands[_next++]);
}

// kAtEnd is the largest tick, so sorting puts those commands last: once the cursor stands on the
// first of them, only they are left. Skipped commands do not count as failures.
void ScriptPlayer::runCommandsAtEnd() {
    const auto& commands = _script.getCommands();
    while (_next < commands.size() && commands[_next].tick != ScriptCommand::kAtEnd) ++_next;
    runCommandsUntil(ScriptCommand::kAtEnd);
}

void ScriptPlayer::run(const ScriptCommand& command) {
    EventDispatcher& dispatcher = EventDispatcher::getInstance();
    switch (command.kind) {
        case ScriptCommand::Kind::Down:
            dispatcher.dispatchTouch(TouchPhase::Began, command.point);
            break;
        case ScriptCommand::Kind::Move:
            dispatcher.dispatchTouch(TouchPhase::Moved, command.point);
            break;
        case ScriptCommand::Kind::Up:
            dispatcher.dispatchTouch(TouchPhase::Ended, command.point);
            break;
        case ScriptCommand::Kind::Back:
            dispatcher.dispatchKeyReleased(kKeyCodeBack);
            break;
        case ScriptCommand::Kind::Host:
            // Calling an empty std::function would throw.
            if (command.hostAction) command.hostAction();
            break;
        case ScriptCommand::Kind::Dump:
            makeParentFolders(command.path);
            if (!writeStateDump(command.path)) {
                logError("script line %d: cannot write the dump %s", command.lineNumber,
                         command.path.c_str());
                ++_failures;
            }
            break;
        case ScriptCommand::Kind::Shot:
            if (!writeShot(command.path)) {
                logError("script line %d: cannot write the screenshot %s", command.lineNumber,
                         command.path.c_str());
                ++_failures;
            }
            break;
        case ScriptCommand::Kind::Quit:
            Director::getInstance().end();
            break;
        case ScriptCommand::Kind::Background:
            if (Application* application = Application::getInstance()) application->didEnterBackground();
            break;
        case ScriptCommand::Kind::Foreground:
            if (Application* application = Application::getInstance()) application->willEnterForeground();
            break;
        case ScriptCommand::Kind::Resize:
            if (View* view = Director::getInstance().getView())
                view->setWindowPixelSize(Size(command.point.x, command.point.y));
            break;
    }
}

}  // namespace engine::automation
