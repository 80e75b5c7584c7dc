// Numbers are read with from_chars and must be whole: "--seed 1x" or "--max-ticks -3" are mistakes the
// user should hear about, not values to guess.
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/services/FileUtils.h"
#include "platform/StoreLink.h"

namespace {

template <class T>
bool parseUnsigned(const std::string& text, T& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// A frame larger than any screen is a typing mistake, and would make SDL allocate gigabytes.
constexpr std::uint64_t kLargestFrameSide = 16384;

bool parseFrameSize(const std::string& text, std::uint64_t& width, std::uint64_t& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseUnsigned(text.substr(0, x), width) && parseUnsigned(text.substr(x + 1), height) &&
           width > 0 && height > 0;
}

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

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string CommandLine::getDefaultDataDir() {
    return engine::FileUtils::getDefaultWritablePath();
}

std::string CommandLine::getHelpText() {
    return "Usage: zantic [options]\n"
           "Plays Zantic in a window; the options below drive it for tests and scripts.\n"
           "In the window: drag to aim, release to fire, or tap to fire at a point; Escape or Backspace\n"
           "goes back; F11 is full screen.\n"
           "\n"
           "  --headless              no window on screen and no audio device; ticks run back to back\n"
           "  --seed N                seeds the random generator (default: from the clock)\n"
           "  --data-dir DIR          folder of settings, saved game, screenshots and local scores\n"
           "                          (default: " +
           getDefaultDataDir() +
           ")\n"
           "  --lang en|ko|ja         overrides the device language\n"
           "  --frame-size WxH        window size in pixels (default: 480x720)\n"
           "  --script FILE           plays the input script FILE\n"
           "  --max-ticks N           ends the run after tick N\n"
           "  --reward-ads auto|manual  auto (default): each rewarded advertisement is granted 1 s after\n"
           "                          the request; manual: only the script's reward lines answer\n"
           "  --store-link URL        the store link that shares carry (default: " +
           std::string(StoreLink::getDefault()) +
           ")\n"
           "  --autoplay              the game plays itself (a demo in the window: the mouse is ignored,\n"
           "                          Escape or Backspace ends it); its choices follow --seed, and the\n"
           "                          best score, saved game, tutorial hints and leaderboard stay as they "
           "were\n"
           "  --turns N               ends the run after N turns, whoever plays them\n"
           "  --endless-continue      test tool for soak runs: every game over offers the continue, so one\n"
           "                          game goes on for as many turns as it is played\n"
           "  --help                  shows this help and exits\n"
           "  --version               shows the version and exits\n";
}

bool CommandLine::parse(const std::vector<std::string>& arguments, CommandLineOptions& out,
                        std::string& error) {
    CommandLineOptions options;
    options.dataDir = getDefaultDataDir();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = option.find('=');
            option.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = option.substr(equals + 1);
            option.resize(equals);
        }
        const bool takesValue = option == "--seed" || option == "--data-dir" || option == "--lang" ||
                                option == "--frame-size" || option == "--script" || option == "--max-ticks" ||
                                option == "--reward-ads" || option == "--store-link" || option == "--turns";
        const bool isFlag = option == "--headless" || option == "--help" || option == "--version" ||
                            option == "--autoplay" || option == "--endless-continue";
        if (!takesValue && !isFlag) {
            error = "unknown option \"" + arguments[i] + "\" (see --help)";
            return false;
        }
        if (isFlag) {
            if (inlineValue) {
                error = "option " + option + " takes no value";
                return false;
            }
            if (option == "--headless") options.headless = true;
            if (option == "--help") options.help = true;
            if (option == "--version") options.version = true;
            if (option == "--autoplay") options.autoplay = true;
            if (option == "--endless-continue") options.endlessContinue = true;
            continue;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            error = "option " + option + " needs a value";
            return false;
        }
        const auto bad = [&](const char* expected) {
            error = "option " + option + ": bad value \"" + value + "\" (expected " + expected + ")";
            return false;
        };
        if (option == "--seed") {
            std::uint32_t seed = 0;
            if (!parseUnsigned(value, seed)) return bad("a whole number from 0 to 4294967295");
            options.seed = seed;
        } else if (option == "--data-dir") {
            if (value.empty()) return bad("a folder");
            options.dataDir = withSlash(value);
        } else if (option == "--lang") {
            engine::LanguageType language;
            if (!parseLanguage(value, language)) return bad("en, ko or ja");
            options.language = language;
        } else if (option == "--frame-size") {
            std::uint64_t width = 0, height = 0;
            if (!parseFrameSize(value, width, height)) return bad("WIDTHxHEIGHT in pixels, such as 480x720");
            if (width > kLargestFrameSide || height > kLargestFrameSide) {
                const std::string largest = std::to_string(kLargestFrameSide);
                error = "option " + option + ": \"" + value + "\" is too large (at most " + largest + "x" +
                        largest + " pixels)";
                return false;
            }
            options.frameWidth = static_cast<int>(width);
            options.frameHeight = static_cast<int>(height);
        } else if (option == "--script") {
            if (value.empty()) return bad("a file");
            options.scriptFile = value;
        } else if (option == "--max-ticks") {
            std::uint64_t ticks = 0;
            if (!parseUnsigned(value, ticks)) return bad("a whole number of ticks");
            options.maxTicks = ticks;
        } else if (option == "--turns") {
            std::uint64_t turns = 0;
            if (!parseUnsigned(value, turns)) return bad("a whole number of turns");
            options.turns = turns;
        } else if (option == "--reward-ads") {
            if (value == "auto")
                options.rewardAds = engine::automation::RewardAdsMode::Auto;
            else if (value == "manual")
                options.rewardAds = engine::automation::RewardAdsMode::Manual;
            else
                return bad("auto or manual");
        } else if (option == "--store-link") {
            const bool blank = std::any_of(value.begin(), value.end(),
                                           [](unsigned char c) { return c <= ' ' || c == 0x7f; });
            if (value.empty() || blank)
                return bad("a link without spaces, such as https://example.org/zantic");
            options.storeLink = value;
        }
    }
    out = std::move(options);
    return true;
}
