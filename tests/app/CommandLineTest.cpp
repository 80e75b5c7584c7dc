// The command line: each option's value reaches its field in both spellings, and a mistake names it.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

// Checks CommandLine::parse and the help text from outside, through argument lists shaped like a
// real launch. Lists meant to succeed go through parsed(), which starts from fresh options,
// reports any error text as a test failure and still returns the options, so later checks run too.
// Lists meant to fail call parse directly, because they need options filled beforehand and the
// error string afterwards.
CommandLineOptions parsed(const std::vector<std::string>& arguments) {
    CommandLineOptions options;
    std::string error;
    EXPECT_TRUE(CommandLine::parse(arguments, options, error)) << error;
    return options;
}

TEST(CommandLine, ValuesReachTheirFieldsWhetherJoinedBySpaceOrEquals) {
    // The same options are given twice: as two arguments ("--seed", "42"), then as one
    // ("--seed=42"). Both passes must end in identical fields.
    for (const bool joined : {false, true}) {
        std::vector<std::string> arguments;
        for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
                 {"--seed", "42"},
                 {"--data-dir", "saves"},
                 {"--lang", "ja"},
                 {"--frame-size", "360X640"},
                 {"--script", "play.txt"},
                 {"--max-ticks", "90"},
                 {"--reward-ads", "manual"},
                 {"--store-link", "https://example.org/z"},
                 {"--turns", "3"},
                 {"--renderer", "software"},
             }) {
            if (joined) {
                arguments.push_back(name + "=" + value);
            } else {
                arguments.push_back(name);
                arguments.push_back(value);
            }
        }
        // Flags take no value, so they are appended unchanged in both passes. Coming last, they
        // also show that the option before them consumed just its own value.
        for (const char* flag :
             {"--headless", "--autoplay", "--endless-continue", "--verbose", "--help", "--version"})
            arguments.push_back(flag);
        const CommandLineOptions options = parsed(arguments);
        EXPECT_EQ(options.seed, 42u);
        // The directory comes back with a trailing slash that the argument did not have.
        EXPECT_EQ(options.dataDir, "saves/");
        EXPECT_EQ(options.language, engine::LanguageType::JAPANESE);
        // The size was written "360X640", so a capital X must separate width from height as well
        // as the small one.
        EXPECT_EQ(options.frameWidth, 360);
        EXPECT_EQ(options.frameHeight, 640);
        EXPECT_EQ(options.scriptFile, "play.txt");
        EXPECT_EQ(options.maxTicks, 90u);
        EXPECT_EQ(options.rewardAds, RewardAdsMode::Manual);
        EXPECT_EQ(options.storeLink, "https://example.org/z");
        EXPECT_EQ(options.turns, 3u);
        EXPECT_EQ(options.renderer, "software");
        EXPECT_TRUE(options.headless && options.autoplay && options.endlessContinue && options.verbose &&
                    options.help && options.version);
    }
}

TEST(CommandLine, DefaultsHoldAndARepeatedOptionKeepsItsLastValue) {
    const CommandLineOptions none = parsed({});
    EXPECT_FALSE(none.seed);
    EXPECT_EQ(none.dataDir, CommandLine::getDefaultDataDir());
    EXPECT_EQ(none.frameWidth, 480);
    EXPECT_EQ(none.frameHeight, 720);
    EXPECT_EQ(none.renderer, "auto");
    EXPECT_FALSE(none.headless || none.autoplay || none.help);
    // The repeat mixes both spellings: "--seed 1" is followed by "--seed=2", and the later one
    // wins with 2.
    EXPECT_EQ(parsed({"--seed", "1", "--seed=2"}).seed, 2u);
}

TEST(CommandLine, AMistakeNamesTheOptionAndWhatWasWrong) {
    // Each pair holds the arguments and a piece the error must contain. A piece may stop early, as
    // the renderer's does after "software or", because it is looked up as a substring.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"-seed", "1"}, "unknown option \"-seed\""},
        {{"--seed"}, "option --seed needs a value"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--seed", "1x"}, "option --seed: bad value \"1x\""},
        {{"--frame-size", "480x16385"}, "option --frame-size: \"480x16385\" is too large"},
        {{"--data-dir="}, "option --data-dir: bad value \"\""},
        {{"--renderer", "opengl"}, "option --renderer: bad value \"opengl\" (expected auto, software or"},
    };
    for (const auto& [arguments, message] : cases) {
        CommandLineOptions options;
        // A value that none of the cases passes, so a parse that reset or overwrote the seed
        // before failing would show up.
        options.seed = 99;
        std::string error;
        EXPECT_FALSE(CommandLine::parse(arguments, options, error)) << arguments[0];
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(options.seed, 99u) << "a failed parse leaves the options as they were";
    }
}

TEST(CommandLine, HelpGivesEachOptionOneLineThatStartsWithIt) {
    const std::string help = CommandLine::getHelpText();
    for (const char* option :
         {"--headless", "--seed N", "--data-dir DIR", "--lang en|ko|ja", "--frame-size WxH", "--script FILE",
          "--max-ticks N", "--reward-ads auto|manual", "--store-link URL", "--autoplay", "--turns N",
          "--endless-continue", "--renderer auto|software|accelerated", "--help", "--version"}) {
        // The needle includes the line break, the two-space indent and a space after the option. A
        // mention in the middle of another description therefore does not count, and the first
        // option needs a line above it.
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    EXPECT_NE(help.find("(default: " + CommandLine::getDefaultDataDir() + ")"), std::string::npos) << help;
}

}  // namespace
