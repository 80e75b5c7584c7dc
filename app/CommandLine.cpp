// Numbers are read with from_chars and must be whole: "--seed 1x" or "--max-ticks -3" are mistakes the
// user should hear about, not values to guess.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/services/FileUtils.h"
#include "platform/StoreLink.h"

namespace {

// Takes decimal digits and nothing else. `out` is dependable only when the result is true: "1x"
// leaves 1 in it and still fails, so callers parse into a local and copy it after success.
template <class T>
bool parseUnsigned(const std::string& text, T& out) {
    // The empty test comes first because front() on an empty string is undefined.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    // A number too large for T comes back as an error code, and a trailing character leaves ptr
    // short of the end. So 4294967296 fails for a 32-bit seed but passes for a 64-bit tick count.
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A frame larger than any screen is a typing mistake, and would make SDL allocate gigabytes.
constexpr std::uint64_t kLargestFrameSide = 16384;

// Splits at the first x: "480x720" gives 480 and 720, while "480x720x2" fails because "720x2" is
// not a whole number. The upper limit is left to the caller, which has its own message for it.
bool parseFrameSize(const std::string& text, std::uint64_t& width, std::uint64_t& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // With "480x" the second substr starts exactly at the end, which yields an empty string and a
    // refusal, not an exception.
    return parseUnsigned(text.substr(0, x), width) && parseUnsigned(text.substr(x + 1), height) &&
           width > 0 && height > 0;
}

// Matches the lower-case codes exactly, so "EN" is refused. `out` is written only when the result
// is true.
bool parseLanguage(const std::string& text, engine::LanguageType& out) {
    if (text == "en")
        out = engine::LanguageType::ENGLISH;
    else if (text == "ko")
        out = engine::LanguageType::KOREAN;
    else if (text == "ja")
        out = engine::LanguageType::JAPANESE;
    else
        return false;
    return true;
}

// File names can then be appended directly: "saves" becomes "saves/" and "saves/" stays. An empty
// path stays empty, since a lone slash would mean the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Only the middle of the message: parse() puts the option in front, as in: option --seed: bad
// value "1x" (expected a whole number from 0 to 4294967295).
std::string badValue(const std::string& value, const char* expected) {
    return "bad value \"" + value + "\" (expected " + expected + ")";
}

// One row per option: its name, the value it takes (none for a flag), its help and how it applies a
// value. `apply` returns what is wrong with the value, empty when it is taken.
struct Option {
    // Compared whole, with its leading dashes.
    const char* name;
    const char* valueName;  // nullptr: a flag
    const char* help;       // lines after the first are indented under it
    // A function, so the default is worked out when the help is printed. nullptr where the help
    // text already names the default or there is none to show.
    std::string (*shownDefault)();
    // A plain function pointer, so the lambdas in the table cannot capture; all they may change is
    // `out`.
    std::string (*apply)(const std::string& value, CommandLineOptions& out);
};

// Both parse() and getHelpText() walk this table, so a new row is enough to have an option
// accepted and documented, in this order. An option that scripts may carry must also be listed in
// kPlaySettings.
const Option kOptions[] = {
    {"--headless", nullptr, "no window on screen and no audio device; ticks run back to back", nullptr,
     [](const std::string&, CommandLineOptions& out) {
         out.headless = true;
         return std::string();
     }},
    {"--seed", "N", "seeds the random generator (default: from the clock)", nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         std::uint32_t seed = 0;
         // The 32-bit type of `seed` sets the upper limit here; there is no separate range check.
         if (!parseUnsigned(value, seed)) return badValue(value, "a whole number from 0 to 4294967295");
         out.seed = seed;
         return std::string();
     }},
    {"--data-dir", "DIR", "folder of settings, saved game, screenshots and local scores",
     &CommandLine::getDefaultDataDir,
     [](const std::string& value, CommandLineOptions& out) {
         // Reached with "--data-dir=" or an empty argument; withSlash would leave such a value
         // empty, and dataDir must end with a slash.
         if (value.empty()) return badValue(value, "a folder");
         out.dataDir = withSlash(value);
         return std::string();
     }},
    {"--lang", "en|ko|ja", "overrides the device language", nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         engine::LanguageType language;
         if (!parseLanguage(value, language)) return badValue(value, "en, ko or ja");
         out.language = language;
         return std::string();
     }},
    {"--frame-size", "WxH", "window size in pixels (default: 480x720)", nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         std::uint64_t width = 0, height = 0;
         if (!parseFrameSize(value, width, height))
             return badValue(value, "WIDTHxHEIGHT in pixels, such as 480x720");
         // Tested on the 64-bit values, before the casts below could cut a huge number down to a
         // plausible one.
         if (width > kLargestFrameSide || height > kLargestFrameSide) {
             const std::string largest = std::to_string(kLargestFrameSide);
             return "\"" + value + "\" is too large (at most " + largest + "x" + largest + " pixels)";
         }
         out.frameWidth = static_cast<int>(width);
         out.frameHeight = static_cast<int>(height);
         return std::string();
     }},
    {"--script", "FILE", "plays the input script FILE", nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         if (value.empty()) return badValue(value, "a file");
         out.scriptFile = value;
         return std::string();
     }},
    {"--max-ticks", "N", "ends the run after tick N", nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         std::uint64_t ticks = 0;
         if (!parseUnsigned(value, ticks)) return badValue(value, "a whole number of ticks");
         out.maxTicks = ticks;
         return std::string();
     }},
    {"--reward-ads", "auto|manual",
     "auto (default): each rewarded advertisement is granted 1 s after\n"
     "the request; manual: only the script's reward lines answer",
     nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         if (value == "auto")
             out.rewardAds = RewardAdsMode::Auto;
         else if (value == "manual")
             out.rewardAds = RewardAdsMode::Manual;
         else
             return badValue(value, "auto or manual");
         return std::string();
     }},
    {"--store-link", "URL", "the store link that shares carry",
     [] { return std::string(StoreLink::getDefault()); },
     [](const std::string& value, CommandLineOptions& out) {
         // The parameter is unsigned char because bytes above 0x7f, as in UTF-8 text, would be
         // negative in a signed char and count as blanks. The test covers control characters as
         // well as spaces.
         const bool blank =
             std::any_of(value.begin(), value.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
         if (value.empty() || blank)
             return badValue(value, "a link without spaces, such as https://example.org/zantic");
         out.storeLink = value;
         return std::string();
     }},
    {"--autoplay", nullptr,
     "the game plays itself (a demo in the window: the mouse is ignored,\n"
     "Escape or Backspace ends it); its choices follow --seed, and the\n"
     "best score, saved game, tutorial hints and leaderboard stay as they were",
     nullptr,
     [](const std::string&, CommandLineOptions& out) {
         out.autoplay = true;
         return std::string();
     }},
    {"--turns", "N", "ends the run after N turns, whoever plays them", nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         std::uint64_t turns = 0;
         // Zero is accepted: the turn count then meets the limit at the first tick hook, and the
         // run ends there.
         if (!parseUnsigned(value, turns)) return badValue(value, "a whole number of turns");
         out.turns = turns;
         return std::string();
     }},
    {"--endless-continue", nullptr,
     "test tool for soak runs: every game over offers the continue, so one\n"
     "game goes on for as many turns as it is played",
     nullptr,
     [](const std::string&, CommandLineOptions& out) {
         out.endlessContinue = true;
         return std::string();
     }},
    {"--verbose", nullptr,
     "prints the debug lines of the log on stderr too (so does ZANTIC_VERBOSE=1);\n"
     "every line is always kept in zantic.log in the data folder",
     nullptr,
     [](const std::string&, CommandLineOptions& out) {
         out.verbose = true;
         return std::string();
     }},
    {"--record", "FILE",
     "writes every input of the session to FILE as an input script, with\n"
     "the seed and the settings of play, so that --headless --script FILE\n"
     "plays the same game again",
     nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         if (value.empty()) return badValue(value, "a file");
         out.recordFile = value;
         return std::string();
     }},
    {"--show-notices", nullptr,
     "the host's notices (leaderboard, share) stand over the game even\n"
     "headless, as in a window; a session recorded in a window sets it",
     nullptr,
     [](const std::string&, CommandLineOptions& out) {
         out.showNotices = true;
         return std::string();
     }},
    {"--renderer", "auto|software|accelerated",
     "the window's renderer; auto (default): SDL_RENDER_DRIVER if set, else\n"
     "the graphics card's, or the software one where OpenGL would be drawn\n"
     "in software",
     nullptr,
     [](const std::string& value, CommandLineOptions& out) {
         if (value != "auto" && value != "software" && value != "accelerated")
             return badValue(value, "auto, software or accelerated");
         out.renderer = value;
         return std::string();
     }},
    {"--help", nullptr, "shows this help and exits", nullptr,
     [](const std::string&, CommandLineOptions& out) {
         // Just records the wish. Parsing goes on, so an unknown option after --help is still an
         // error.
         out.help = true;
         return std::string();
     }},
    {"--version", nullptr, "shows the version and exits", nullptr,
     [](const std::string&, CommandLineOptions& out) {
         out.version = true;
         return std::string();
     }},
};

// Exact names only, no abbreviations. The pointer refers to the static table, so it stays valid
// for the whole run.
const Option* findOption(const std::string& name) {
    for (const Option& option : kOptions) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

// The column where each option's help starts.
constexpr std::size_t kHelpColumn = 28;

// Appends one option to the help. "  --seed N" is 10 characters wide, so 18 blanks bring its help
// to column 28; the 38 characters of --renderer with its values get a single blank.
void appendHelp(const Option& option, std::string& text) {
    std::string usage = std::string("  ") + option.name;
    if (option.valueName) usage += std::string(" ") + option.valueName;
    std::string help = option.help;
    // Joined as a further line of the help, so the loop below indents it like the others.
    if (option.shownDefault) help += "\n(default: " + option.shownDefault() + ")";
    // A usage too wide for its column puts its help one blank further, as the others would wrap.
    usage += std::string(usage.size() < kHelpColumn ? kHelpColumn - usage.size() : 1, ' ');
    const std::string indent(kHelpColumn, ' ');
    std::size_t begin = 0;
    // One pass per line of help. On the last one `end` is npos, and substr cuts the oversized
    // count down to what is left.
    for (bool first = true;; first = false) {
        const std::size_t end = help.find('\n', begin);
        text += (first ? usage : indent) + help.substr(begin, end - begin) + "\n";
        if (end == std::string::npos) break;
        begin = end + 1;
    }
}

// The settings that change what is played: the ones a script's `option` lines may carry.
constexpr const char* kPlaySettings[] = {"--seed",       "--frame-size",  "--lang",
                                         "--reward-ads", "--autoplay",    "--endless-continue",
                                         "--store-link", "--show-notices"};

}  // namespace

// Expects the bare name with its dashes; "--seed=5" is not found. Options outside the list, such
// as --data-dir and --record, stay with the command line, so a script cannot choose where files
// go.
bool CommandLine::isPlaySetting(const std::string& name) {
    return std::find_if(std::begin(kPlaySettings), std::end(kPlaySettings),
                        [&](const char* setting) { return name == setting; }) != std::end(kPlaySettings);
}

bool CommandLine::parseWithScriptOptions(const std::vector<std::string>& scriptArguments,
                                         const std::vector<std::string>& arguments, CommandLineOptions& out,
                                         std::string& error) {
    for (const std::string& argument : scriptArguments) {
        // Only arguments that start with two dashes are checked as names; the rest pass as values
        // and are judged by parse(). A name and its value must therefore come as separate
        // arguments.
        if (argument.rfind("--", 0) == 0 && !isPlaySetting(argument)) {
            error =
                "the script's option " + argument.substr(2) + " is not a setting of play a script may carry";
            return false;
        }
    }
    // The script's come first: a repeated option keeps its last value, so the command line's win.
    std::vector<std::string> merged = scriptArguments;
    // With --seed 7 in the script and --seed 9 on the command line, parse() applies 7, then 9.
    // Flags have no "off" form, so one set by the script stays on.
    merged.insert(merged.end(), arguments.begin(), arguments.end());
    if (!parse(merged, out, error)) {
        // After merging, the error can no longer be traced to one of the two sources, so the
        // message names both.
        error = "in the script or the command line: " + error;
        return false;
    }
    return true;
}

std::string CommandLine::getDefaultDataDir() {
    return engine::FileUtils::getDefaultWritablePath();
}

std::string CommandLine::getHelpText() {
    std::string text =
        "Usage: zantic [options]\n"
        "Plays Zantic in a window; the options below drive it for tests and scripts.\n"
        "In the window: drag to aim, release to fire, or tap to fire at a point; Escape or Backspace\n"
        "goes back; F11 is full screen.\n"
        "\n";
    for (const Option& option : kOptions) appendHelp(option, text);
    return text;
}

bool CommandLine::parse(const std::vector<std::string>& arguments, CommandLineOptions& out,
                        std::string& error) {
    // Filled aside and moved to `out` only at the end: a failure leaves `out` untouched, and a
    // success replaces everything it held, including values from an earlier parse.
    CommandLineOptions options;
    options.dataDir = getDefaultDataDir();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Splits at the first equals sign only, so "--store-link=a=b" gives the value "a=b". An
        // argument without leading dashes is kept whole and reported as unknown.
        if (const std::size_t equals = name.find('=');
            name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        const Option* option = findOption(name);
        if (!option) {
            error = "unknown option \"" + arguments[i] + "\" (see --help)";
            return false;
        }
        std::string value;
        if (!option->valueName) {
            // Even "--headless=" is refused: the optional is set although its text is empty.
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like, and skips it in the loop. "--seed
            // --headless" thus reports a bad seed, not a missing value.
            value = arguments[++i];
        } else {
            error = "option " + name + " needs a value";
            return false;
        }
        if (const std::string problem = option->apply(value, options); !problem.empty()) {
            error = "option " + name + ": " + problem;
            return false;
        }
    }
    out = std::move(options);
    return true;
}
