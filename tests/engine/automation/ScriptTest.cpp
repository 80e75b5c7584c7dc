// Parsing of input scripts: accepted and rejected lines, the tap's two halves, and the order commands run in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/automation/Script.h"

using engine::automation::Script;
using engine::automation::ScriptCommand;
using Kind = ScriptCommand::Kind;

namespace {

// Hands back the script even when parsing failed, because EXPECT_TRUE records the failure without
// leaving the function. Callers therefore assert the command count before they index into it.
// "t.txt" is just the name used in messages; the text itself comes from the argument.
Script parseOk(const std::string& text) {
    Script script;
    std::string error;
    EXPECT_TRUE(Script::parse(text, "t.txt", script, error)) << error;
    return script;
}

// x and y are compared for each row, so a command without coordinates must be listed with 0, 0. A
// resize carries its width and height in the same two fields.
struct GoodLine {
    const char* line;
    std::uint64_t tick;
    Kind kind;
    float x, y;
};

TEST(Script, AcceptsEveryCommand) {
    // The rows also cover loose spelling: a leading tab, runs of spaces, a trailing comment, ".5"
    // without its zero and a carriage return left by Windows line ends. The fractions are exact in
    // binary, which lets the loop compare floats with EXPECT_EQ.
    const GoodLine cases[] = {
        {"@0 down 160 300", 0, Kind::Down, 160, 300},
        {"@61   move 190.5 -2.25   # a comment", 61, Kind::Move, 190.5f, -2.25f},
        {"\t@62 up .5 7", 62, Kind::Up, 0.5f, 7},
        {"@90 back", 90, Kind::Back, 0, 0},
        {"@200 quit\r", 200, Kind::Quit, 0, 0},
        {"@201 background", 201, Kind::Background, 0, 0},
        {"@201 foreground", 201, Kind::Foreground, 0, 0},
        {"@202 resize 390 844", 202, Kind::Resize, 390, 844},
    };
    for (const GoodLine& c : cases) {
        const Script script = parseOk(c.line);
        // Must be an ASSERT, since the next line reads element 0 and would run past the end of an
        // empty list.
        ASSERT_EQ(script.getCommands().size(), 1u) << c.line;
        const ScriptCommand& command = script.getCommands()[0];
        EXPECT_EQ(command.tick, c.tick) << c.line;
        EXPECT_EQ(command.kind, c.kind) << c.line;
        EXPECT_EQ(command.point.x, c.x) << c.line;
        EXPECT_EQ(command.point.y, c.y) << c.line;
        EXPECT_EQ(command.lineNumber, 1) << c.line;
    }
}

TEST(Script, ReadsFileArguments) {
    const Script script = parseOk(
        "@150 dump out/state.json\n"
        "@151 shot frame.png\n");
    const auto& commands = script.getCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::Dump);
    EXPECT_EQ(commands[0].path, "out/state.json");
    EXPECT_EQ(commands[1].kind, Kind::Shot);
    EXPECT_EQ(commands[1].path, "frame.png");
}

// An application's command: "answer yes|no", which records the answer when it runs.
engine::automation::HostCommand answerCommand(std::vector<std::string>& answers) {
    // The three parts are the command's word, the usage text quoted in errors, and the reader that
    // turns the words after the command into an action. The reader holds `answers` by reference,
    // so that vector must outlive the parsed script.
    return {"answer", "answer yes|no",
            [&answers](const std::vector<std::string>& args, std::string& problem) {
                // Stays empty unless the arguments are good, and an empty action means the line is
                // refused. With `problem` set, that text becomes the message; with `problem`
                // untouched, as for "answer" with no word, the parser falls back to the usage
                // text. The action copies the word because it runs after parsing, when `args` may
                // be gone.
                std::function<void()> action;
                if (args.size() == 1 && (args[0] == "yes" || args[0] == "no"))
                    action = [&answers, word = args[0]] { answers.push_back(word); };
                else if (args.size() == 1)
                    problem = "bad answer \"" + args[0] + "\"";
                return action;
            }};
}

TEST(Script, TheApplicationsCommandsAreReadByItAndRunInTheirPlace) {
    std::vector<std::string> answers;
    Script script;
    std::string error;
    ASSERT_TRUE(
        Script::parse("@7 answer no\n@3 answer yes\n", "t.txt", script, error, {answerCommand(answers)}))
        << error;
    // The file gives tick 7 before tick 3, so element 0 being the tick 3 command shows that host
    // commands are sorted along with the rest.
    ASSERT_EQ(script.getCommands().size(), 2u);
    EXPECT_EQ(script.getCommands()[0].hostName, "answer");
    EXPECT_EQ(script.getCommands()[0].tick, 3u);
    EXPECT_TRUE(answers.empty()) << "nothing runs while the script is read";
    // Calling hostAction directly is enough here, as both commands came from the reader above and
    // so hold an action.
    for (const ScriptCommand& command : script.getCommands()) command.hostAction();
    EXPECT_EQ(answers, (std::vector<std::string>{"yes", "no"}));

    const struct {
        const char* line;
        const char* problem;
    } bad[] = {
        {"@1 answer", "t.txt:1: expected \"answer yes|no\": @1 answer"},
        {"@1 answer maybe", "t.txt:1: bad answer \"maybe\": @1 answer maybe"},
        {"@end answer yes", "t.txt:1: only dump and shot can run at the end: @end answer yes"},
    };
    // `script` and `error` are reused from the earlier parses. Comparing the whole message, not a
    // part of it, also proves that a failed parse replaces the old error text and does not append
    // to it.
    for (const auto& c : bad) {
        EXPECT_FALSE(Script::parse(c.line, "t.txt", script, error, {answerCommand(answers)})) << c.line;
        EXPECT_EQ(error, c.problem);
    }
    // Leaving out the last argument means no host commands, so the same line that parsed before is
    // now refused.
    EXPECT_FALSE(Script::parse("@1 answer yes", "t.txt", script, error)) << "unknown without the application";
}

TEST(Script, SkipsBlankAndCommentLinesButCountsThem) {
    const Script script = parseOk("# header\n\n   \n@5 back # trailing\n");
    ASSERT_EQ(script.getCommands().size(), 1u);
    EXPECT_EQ(script.getCommands()[0].lineNumber, 4);
    // Empty text is a valid script with nothing in it, not an error.
    EXPECT_TRUE(parseOk("").isEmpty());
}

TEST(Script, TapIsDownNowAndUpAtTheNextTickAtTheSamePoint) {
    const Script script = parseOk("@30 tap 160 300.5");
    const auto& commands = script.getCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::Down);
    EXPECT_EQ(commands[0].tick, 30u);
    EXPECT_EQ(commands[1].kind, Kind::Up);
    EXPECT_EQ(commands[1].tick, 31u);
    // Both halves must hit the same point, so the release cannot be mistaken for a drag.
    EXPECT_EQ(commands[1].point, commands[0].point);
    EXPECT_EQ(commands[1].point.y, 300.5f);
}

TEST(Script, RunsByTickAndKeepsFileOrderWithinATick) {
    const Script script = parseOk(
        "@20 dump b.json\n"
        "@10 dump a.json\n"
        "@20 back\n"
        "@9 tap 1 2\n"  // its up lands on tick 10, after the dump written earlier in the file
        "@10 quit\n");
    std::vector<std::string> order;
    for (const ScriptCommand& c : script.getCommands()) {
        order.push_back(std::to_string(c.tick) + " " + engine::automation::scriptCommandName(c.kind));
    }
    EXPECT_EQ(order,
              (std::vector<std::string>{"9 down", "10 dump", "10 up", "10 quit", "20 dump", "20 back"}));
}

TEST(Script, RejectsMalformedLinesNamingFileLineAndText) {
    struct BadLine {
        const char* line;
        const char* problem;
    };
    // Several rows are near misses: "@ends" must not pass as "@end", command words are case
    // sensitive, and "1e3" and "nan" are refused although common number parsers take them.
    // 18446744073709551615 is the largest 64-bit unsigned value; it fits the type and is still a
    // bad tick.
    const BadLine cases[] = {
        {"tap 1 2", "does not start with @TICK"},
        {"@ 5 tap 1 2", "does not start with @TICK"},
        {"@-3 back", "must not be negative"},
        {"@1.5 back", "bad tick"},
        {"@x back", "bad tick"},
        {"@18446744073709551615 back", "bad tick"},
        {"@end back", "only dump and shot can run at the end"},
        {"@ends dump a.json", "bad tick"},
        {"@5", "a command must follow"},
        {"@5 jump 1 2", "unknown command \"jump\""},
        {"@5 TAP 1 2", "unknown command"},
        {"@5 tap 1", "expected \"tap X Y\""},
        {"@5 tap 1 2 3", "expected \"tap X Y\""},
        {"@5 move 1 y", "bad coordinate \"y\""},
        {"@5 down 1e3 2", "bad coordinate"},
        {"@5 up nan 2", "bad coordinate"},
        {"@5 back now", "expected \"back\""},
        {"@5 dump", "expected \"dump FILE\""},
        {"@5 shot a.png b.png", "expected \"shot FILE\""},
        {"@5 quit please", "expected \"quit\""},
        {"@5 background now", "expected \"background\""},
        {"@5 resize 390", "expected \"resize WIDTH HEIGHT\""},
        {"@5 resize 0 844", "bad width"},
        {"@5 resize 390 -1", "bad height"},
        {"option", "expected \"option NAME [VALUE]\""},
        {"option seed 1 2", "expected \"option NAME [VALUE]\""},
        {"option --seed 1", "without dashes"},
    };
    for (const BadLine& c : cases) {
        Script script;
        std::string error;
        // The bad line is third, after a good command and a comment, so the number in the message
        // shows that both were counted. The good line after it must not turn the result into a
        // success.
        const std::string text = std::string("@1 back\n# fine so far\n") + c.line + "\n@9 quit\n";
        EXPECT_FALSE(Script::parse(text, "dir/s.txt", script, error)) << c.line;
        // rfind with start position 0 can match only at the beginning, which makes this a test for
        // a prefix.
        EXPECT_EQ(error.rfind("dir/s.txt:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
    }
}

TEST(Script, OptionLinesBecomeCommandLineArgumentsInFileOrder) {
    const Script script = parseOk(
        "option seed 7   # the run's seed\n"
        "@3 back\n"
        "option autoplay\n"
        "option frame-size 390x844\n");
    // The name gains two dashes and a value follows as its own argument, so "option seed 7" gives
    // "--seed" and "7", while "autoplay" adds one argument. Options may stand after commands, and
    // they do not count as commands.
    EXPECT_EQ(script.getOptionArguments(),
              (std::vector<std::string>{"--seed", "7", "--autoplay", "--frame-size", "390x844"}));
    EXPECT_EQ(script.getCommands().size(), 1u);
}

TEST(Script, AMissingFileIsAnErrorNamingIt) {
    Script script;
    std::string error;
    // loadFile reports an unreadable file through its result and `error`, the same way parse
    // reports a bad line.
    EXPECT_FALSE(Script::loadFile("/nonexistent/zantic/script.txt", script, error));
    EXPECT_NE(error.find("/nonexistent/zantic/script.txt"), std::string::npos);
}

}  // namespace
