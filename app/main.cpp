// The zantic executable: parses the command line, sets up the engine on SDL and runs the game.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApplication.h"
#include "engine/automation/ProfilingBackend.h"
#include "engine/automation/RewardAds.h"
#include "engine/automation/Script.h"
#include "engine/automation/ScriptPlayer.h"
#include "engine/automation/StartupProfile.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Runner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Language.h"

namespace {

std::uint32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainEntry = engine::automation::StartupProfile::Clock::now();

    CommandLineOptions options;
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "zantic: %s\n", error.c_str());
        return CommandLine::kUsageErrorStatus;
    }
    if (options.help) {
        std::fputs(CommandLine::getHelpText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zantic %s\n", engine::Runner::getVersion());
        return 0;
    }
    // A bad script stops the run before anything starts, like a bad option.
    engine::automation::Script script;
    if (!options.scriptFile.empty() &&
        !engine::automation::Script::loadFile(options.scriptFile, script, error)) {
        std::fprintf(stderr, "zantic: %s\n", error.c_str());
        return CommandLine::kUsageErrorStatus;
    }

    auto& profile = engine::automation::StartupProfile::getInstance();
    if (engine::automation::StartupProfile::isRequested()) profile.enable(mainEntry);

    std::unique_ptr<engine::SdlBackend> sdl;
    {
        engine::automation::StartupProfile::Scope scope(engine::automation::StartupProfile::Part::Backend);
        sdl = std::make_unique<engine::SdlBackend>(options.headless);
    }
    std::unique_ptr<engine::automation::ProfilingBackend> profiling;
    if (profile.isEnabled() && engine::automation::StartupProfile::isBreakdownRequested()) {
        profiling = std::make_unique<engine::automation::ProfilingBackend>(*sdl);
    }
    engine::Backend& backend = profiling ? static_cast<engine::Backend&>(*profiling) : *sdl;

    engine::Director& director = engine::Director::getInstance();
    director.setBackend(&backend);
    director.setDefaultFrameSize(
        engine::Size(static_cast<float>(options.frameWidth), static_cast<float>(options.frameHeight)));
    engine::FileUtils::getInstance().setWritablePath(options.dataDir);
    engine::seedRandom(options.seed ? *options.seed : seedFromClock());
    if (options.language) engine::setCurrentLanguage(*options.language);
    engine::automation::setRewardAdsMode(options.rewardAds);

    engine::automation::ScriptPlayer player(std::move(script));
    int status = 0;
    {
        GameApplication application;
        engine::Runner runner(backend, application);
        runner.setScriptPlayer(&player);
        runner.setMaxTicks(options.maxTicks);
        status = runner.run();
    }
    sdl->prepareForExit();
    return status;
}
