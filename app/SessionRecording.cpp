/*
 * Writes the head of a session script: explanatory comments, then one option line for each setting
 * a replay needs. The recorder stays open afterwards for the input that follows.
 */
#include "app/SessionRecording.h"

#include "engine/services/Language.h"

namespace {

const char* languageCode(engine::LanguageType language) {
    // The game speaks English for every language but these two.
    switch (language) {
        case engine::LanguageType::KOREAN:
            return "ko";
        case engine::LanguageType::JAPANESE:
            return "ja";
        default:
            return "en";
    }
}

}  // namespace

bool beginSessionRecording(engine::automation::ScriptRecorder& recorder, const CommandLineOptions& options,
                           std::uint32_t seed, const std::string& version, std::string& error) {
    // Nothing is written unless the file opens; the recorder supplies the error text.
    if (!recorder.open(options.recordFile, error)) return false;
    recorder.comment("a session of zantic " + version +
                     "; replay it with: zantic --headless --script THIS-FILE");
    recorder.comment("it starts from the data folder the session had: replay on a copy of that folder");
    recorder.comment("(--data-dir) to play the same game; options given on the command line win over these");
    recorder.option("seed", std::to_string(seed));
    // Width first, as in 480x720.
    recorder.option("frame-size",
                    std::to_string(options.frameWidth) + "x" + std::to_string(options.frameHeight));
    // Takes the language in force, not the command line option, so the script names one even when
    // none was asked for.
    recorder.option("lang", languageCode(engine::getCurrentLanguage()));
    recorder.option("reward-ads", options.rewardAds == RewardAdsMode::Manual ? "manual" : "auto");
    // Switches are written only when on; leaving the line out means off.
    if (options.autoplay) recorder.option("autoplay");
    if (options.endlessContinue) recorder.option("endless-continue");
    if (!options.storeLink.empty()) recorder.option("store-link", options.storeLink);
    // A session in a window shows notices without being asked, but a headless replay does so only
    // with this option, so it is written for both cases.
    if (!options.headless || options.showNotices) recorder.option("show-notices");
    return true;
}
