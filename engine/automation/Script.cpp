// Lines are split on blanks after the comment is cut off; numbers are read with from_chars, so the locale
// never changes what a script means.
#include "engine/automation/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/base/FloatChars.h"
#include "engine/services/FileUtils.h"

namespace engine::automation {

namespace {

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// The whole word must be digits: "12x" stops at the x and fails the end check, and a number too
// large for 64 bits fails through the error code.
bool parseTick(const std::string& text, std::uint64_t& out) {
    if (text.empty() || text.front() == '-' || text.front() == '+') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Negative numbers are accepted here, so a caller that needs a positive value checks that itself.
bool parseInt(const std::string& text, int& out) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The fixed format takes no exponent, so "1e3" leaves "e3" unread and is refused. The finite check
// turns away "inf" and "nan", which from_chars can otherwise read as numbers.
bool parseCoordinate(const std::string& text, float& out) {
    const auto result =
        engine::fromChars(text.data(), text.data() + text.size(), out, std::chars_format::fixed);
    return !text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(out);
}

struct Syntax {
    const char* name;
    ScriptCommand::Kind kind;
    const char* usage;
};

// The built-in commands, used both to recognise a name and to turn a kind back into one. A new row
// also needs its arguments handled in the switch of parseCommand.
constexpr Syntax kSyntax[] = {
    {"tap", ScriptCommand::Kind::Down, "tap X Y"},
    {"down", ScriptCommand::Kind::Down, "down X Y"},
    {"move", ScriptCommand::Kind::Move, "move X Y"},
    {"up", ScriptCommand::Kind::Up, "up X Y"},
    {"back", ScriptCommand::Kind::Back, "back"},
    {"dump", ScriptCommand::Kind::Dump, "dump FILE"},
    {"shot", ScriptCommand::Kind::Shot, "shot FILE"},
    {"quit", ScriptCommand::Kind::Quit, "quit"},
    {"background", ScriptCommand::Kind::Background, "background"},
    {"foreground", ScriptCommand::Kind::Foreground, "foreground"},
    {"resize", ScriptCommand::Kind::Resize, "resize WIDTH HEIGHT"},
};

// Parses an `option NAME [VALUE]` line into command-line arguments; empty `problem` on success.
std::string parseOption(const std::vector<std::string>& words, std::vector<std::string>& out) {
    if (words.size() < 2 || words.size() > 3) return "expected \"option NAME [VALUE]\"";
    const std::string& name = words[1];
    // The dashes are added below, so "option size 640" yields the two arguments "--size" and
    // "640".
    if (name.rfind("-", 0) == 0) return "an option's name is written without dashes";
    out.push_back("--" + name);
    if (words.size() == 3) out.push_back(words[2]);
    return {};
}

// Parses one line that holds a command; empty `problem` on success.
std::string parseCommand(const std::vector<std::string>& words, std::vector<ScriptCommand>& out,
                         int lineNumber, const std::vector<HostCommand>& host) {
    const std::string& stamp = words[0];
    // Requiring two characters also guarantees that the tick text cut out below is not empty, so
    // its first character can be read.
    if (stamp.size() < 2 || stamp[0] != '@') return "the line does not start with @TICK";
    ScriptCommand command;
    // Kept in the command so that loadFile can still name the line after sorting has changed the
    // order.
    command.lineNumber = lineNumber;
    const std::string tickText = stamp.substr(1);
    const bool atEnd = tickText == "end";
    if (tickText[0] == '-') return "the tick must not be negative";
    if (atEnd) {
        // A reserved tick value marks "@end"; a number that happens to equal it is refused below,
        // so the two cannot be confused.
        command.tick = ScriptCommand::kAtEnd;
    } else if (!parseTick(tickText, command.tick) || command.tick == ScriptCommand::kAtEnd) {
        return "bad tick \"" + tickText + "\"";
    }
    if (words.size() < 2) return "a command must follow the tick";

    const std::string& name = words[1];
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kSyntax) {
        if (name == s.name) syntax = &s;
    }
    const std::vector<std::string> args(words.begin() + 2, words.end());
    if (!syntax) {
        // Host commands are looked up only after the built-in table found nothing, so a host
        // cannot replace a built-in name.
        const auto own =
            std::find_if(host.begin(), host.end(), [&](const HostCommand& c) { return c.name == name; });
        if (own == host.end()) return "unknown command \"" + name + "\"";
        if (atEnd) return "only dump and shot can run at the end";
        std::string problem;
        command.kind = ScriptCommand::Kind::Host;
        command.hostName = name;
        // An empty action is the sign of failure. The host's own message is preferred, and its
        // usage text fills in when it gave none.
        command.hostAction = own->parse(args, problem);
        if (!command.hostAction) return problem.empty() ? "expected \"" + own->usage + "\"" : problem;
        out.push_back(std::move(command));
        return {};
    }
    command.kind = syntax->kind;
    if (atEnd && command.kind != ScriptCommand::Kind::Dump && command.kind != ScriptCommand::Kind::Shot)
        return "only dump and shot can run at the end";
    const std::string usage = std::string("expected \"") + syntax->usage + "\"";

    switch (command.kind) {
        case ScriptCommand::Kind::Down:
        case ScriptCommand::Kind::Move:
        case ScriptCommand::Kind::Up:
            if (args.size() != 2) return usage;
            if (!parseCoordinate(args[0], command.point.x)) return "bad coordinate \"" + args[0] + "\"";
            if (!parseCoordinate(args[1], command.point.y)) return "bad coordinate \"" + args[1] + "\"";
            break;
        case ScriptCommand::Kind::Dump:
        case ScriptCommand::Kind::Shot:
            if (args.size() != 1) return usage;
            command.path = args[0];
            break;
        case ScriptCommand::Kind::Resize: {
            int width = 0, height = 0;
            if (args.size() != 2) return usage;
            if (!parseInt(args[0], width) || width <= 0) return "bad width \"" + args[0] + "\"";
            if (!parseInt(args[1], height) || height <= 0) return "bad height \"" + args[1] + "\"";
            // A resize carries its width and height in the point, as x and y.
            command.point = Vec2(static_cast<float>(width), static_cast<float>(height));
            break;
        }
        case ScriptCommand::Kind::Back:
        case ScriptCommand::Kind::Quit:
        case ScriptCommand::Kind::Host:
        case ScriptCommand::Kind::Background:
        case ScriptCommand::Kind::Foreground:
            if (!args.empty()) return usage;
            break;
    }
    out.push_back(command);
    if (name == "tap") {
        // A tap becomes two commands: "@10 tap 5 5" presses at tick 10 and releases at tick 11, at
        // the same point and with the same line number. The increment cannot meet "@end", because
        // only dump and shot are allowed there.
        ScriptCommand up = command;
        up.kind = ScriptCommand::Kind::Up;
        ++up.tick;
        out.push_back(up);
    }
    return {};
}

}  // namespace

const char* scriptCommandName(ScriptCommand::Kind kind) {
    for (const Syntax& s : kSyntax) {
        // "tap" shares Down; the plain names come after it in the table.
        if (s.kind == kind && std::string(s.name) != "tap") return s.name;
    }
    // Reached by kinds that have no row in the table, such as Host.
    return "";
}

// Stops at the first bad line and leaves `out` untouched. The error names file, line, problem and
// text, for example: demo.txt:3: bad tick "x": @x back.
bool Script::parse(const std::string& text, const std::string& fileName, Script& out, std::string& error,
                   const std::vector<HostCommand>& host) {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> optionArguments;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so reported numbers match what an editor shows.
        ++lineNumber;
        // getline removes only the line feed, so a file with Windows line ends still has a
        // carriage return here, which would otherwise show up in error messages.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Without a '#' find returns npos and substr takes the whole line. The cut happens
        // anywhere in a line, so a file name in a script can contain neither '#' nor blanks.
        const std::vector<std::string> words = splitWords(line.substr(0, line.find('#')));
        if (words.empty()) continue;
        // Option lines have no tick; they are gathered separately in file order and take no part
        // in the sorting.
        const std::string problem = words[0] == "option" ? parseOption(words, optionArguments)
                                                         : parseCommand(words, commands, lineNumber, host);
        if (!problem.empty()) {
            error = fileName + ":" + std::to_string(lineNumber) + ": " + problem + ": " + line;
            return false;
        }
    }
    // Scripts may list ticks in any order; within one tick the file's order holds.
    std::stable_sort(commands.begin(), commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.tick < b.tick; });
    out._commands = std::move(commands);
    out._optionArguments = std::move(optionArguments);
    return true;
}

bool Script::loadFile(const std::string& path, Script& out, std::string& error,
                      const std::vector<HostCommand>& host) {
    std::string text;
    // The size limit is handed to the read, and again to describe() so that the message can refer
    // to it.
    const FileReadResult read = FileUtils::getInstance().readRegularFile(path, text, kMaxFileSize);
    if (!read.isOk()) {
        error = path + ": cannot read the script: " + read.describe(kMaxFileSize);
        return false;
    }
    // Parsing fills a local script, because the path check below can still fail after a successful
    // parse; `out` is replaced only when both have passed.
    Script script;
    if (!parse(text, path, script, error, host)) return false;
    // Found now, before the first tick, rather than when the write would replace a device or a FIFO.
    for (const ScriptCommand& command : script._commands) {
        if ((command.kind == ScriptCommand::Kind::Dump || command.kind == ScriptCommand::Kind::Shot) &&
            FileUtils::getInstance().isNonRegularTarget(command.path)) {
            error = path + ":" + std::to_string(command.lineNumber) + ": " + command.path +
                    " exists and is not a regular file";
            return false;
        }
    }
    out = std::move(script);
    return true;
}

}  // namespace engine::automation
