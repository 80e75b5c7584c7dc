// The input script: commands stamped with the tick before whose update they run, parsed from text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine::automation {

/** A command the application adds to the script language, for what lies outside the engine (the
    answers of the platform's host, say). */
struct HostCommand {
    std::string name;
    std::string usage;  // as a malformed line's message quotes it, for example "answer yes|no"
    /** Reads the words after the name: what the command does at its tick, or an empty function with
        `problem` set (empty: the usage is quoted). */
    std::function<std::function<void()>(const std::vector<std::string>& args, std::string& problem)> parse;
};

/** One command of the script; a `tap` line becomes a Down and, one tick later, an Up. */
struct ScriptCommand {
    enum class Kind { Down, Move, Up, Back, Host, Dump, Shot, Quit, Background, Foreground, Resize };
    /** The tick of a command stamped `@end`: it runs once the run is over, whenever that is. */
    static constexpr std::uint64_t kAtEnd = UINT64_MAX;

    std::uint64_t tick = 0;  // runs before the update of this tick (0: right after launch), or kAtEnd
    Kind kind = Kind::Quit;
    Vec2 point;                        // Down, Move, Up: design units; Resize: the frame's new size in pixels
    std::string path;                  // Dump, Shot
    std::string hostName;              // Host: the application's name of the command
    std::function<void()> hostAction;  // Host
    int lineNumber = 0;                // line of the file it came from (1-based)
};

/** Name of a command kind as written in a script ("down", "dump", ...); empty for Host. */
const char* scriptCommandName(ScriptCommand::Kind kind);

class Script {
  public:
    /** Parses script text; `fileName` only names the source in messages. On the first malformed line it
        returns false and sets `error` to "FILE:LINE: problem: the line". `@end` stamps a `dump` or a
        `shot` for the end of the run. Lines of the `host` commands are the application's. */
    static bool parse(const std::string& text, const std::string& fileName, Script& out, std::string& error,
                      const std::vector<HostCommand>& host = {});
    /** Most bytes a script file may have (64 MiB, some three million lines). */
    static constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

    /** Reads and parses a script file. A file that cannot be read (a folder, a FIFO, one larger than
        kMaxFileSize) is an error, and so is a dump or shot target that exists and is not a regular
        file ("FILE:LINE: TARGET exists and is not a regular file"). */
    static bool loadFile(const std::string& path, Script& out, std::string& error,
                         const std::vector<HostCommand>& host = {});

    /** Every command, sorted by tick; commands of one tick keep the order of the file. */
    const std::vector<ScriptCommand>& getCommands() const { return _commands; }
    bool isEmpty() const { return _commands.empty(); }
    /** The run's settings that `option NAME [VALUE]` lines carry, as command-line arguments
        ("--NAME", then "VALUE" when there is one), in the order of the file. Which names a line may
        carry, and what they mean, is the executable's business. */
    const std::vector<std::string>& getOptionArguments() const { return _optionArguments; }

  private:
    std::vector<ScriptCommand> _commands;
    std::vector<std::string> _optionArguments;
};

}  // namespace engine::automation
