// The options of the zantic executable, parsed from its arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Language.h"
#include "platform/desktop/RewardAds.h"

struct CommandLineOptions {
    bool headless = false;
    std::optional<std::uint32_t> seed;             // none: seeded from the clock
    std::string dataDir;                           // always set; ends with '/'
    std::optional<engine::LanguageType> language;  // none: the device's
    int frameWidth = 480, frameHeight = 720;       // pixels
    std::string scriptFile;                        // empty: no script
    std::optional<std::uint64_t> maxTicks;
    RewardAdsMode rewardAds = RewardAdsMode::Auto;
    std::string storeLink;  // empty: the build's default
    bool autoplay = false;
    std::optional<std::uint64_t> turns;  // none: no limit
    bool endlessContinue = false;        // a test tool for soak runs
    bool verbose = false;                // debug lines on stderr too
    std::string recordFile;              // empty: the session is not recorded
    bool showNotices = false;            // the host's notices stand over the game even headless
    std::string renderer = "auto";       // auto, software or accelerated
    bool help = false;
    bool version = false;
};

class CommandLine {
  public:
    /** Exit status of a run stopped by a malformed option or script line. */
    static constexpr int kUsageErrorStatus = 2;

    /** Parses the arguments after the program name ("--opt value" or "--opt=value"; a repeated option
        keeps its last value). False, with `error` naming the option and the problem, when malformed. */
    static bool parse(const std::vector<std::string>& arguments, CommandLineOptions& out, std::string& error);
    /** Parses `arguments` after the settings of play a script's `option` lines carry
        (Script::getOptionArguments): the command line's own win where both give one. False, with
        `error`, when the script carries an option that is no setting of play or either is malformed. */
    static bool parseWithScriptOptions(const std::vector<std::string>& scriptArguments,
                                       const std::vector<std::string>& arguments, CommandLineOptions& out,
                                       std::string& error);
    /** Whether the option named "--NAME" changes what is played (seed, frame size, language, ...). */
    static bool isPlaySetting(const std::string& name);
    /** The --help text: every option with its meaning and default. */
    static std::string getHelpText();
    /** The default data folder: the engine's default writable folder. */
    static std::string getDefaultDataDir();
};
