// The zantic executable: parses the command line, sets up the engine on SDL and runs the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "app/SessionRecording.h"
#include "engine/automation/ProfilingBackend.h"
#include "engine/automation/Script.h"
#include "engine/automation/StartupProfile.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Runner.h"
#include "engine/services/FileDataFolderLock.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeptCopies.h"
#include "engine/services/Language.h"
#include "engine/services/SettingsStore.h"
#include "persistence/SavedGame.h"
#include "persistence/SavedGameJournal.h"
#include "platform/DeviceServices.h"
#include "platform/HostTexts.h"
#include "platform/StoreLink.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/RewardAds.h"

namespace {

// A write cut short (the process killed between creating its temporary file and the rename) leaves
// "NAME.tmp-PID" behind; each start clears those of its own files.
void removeStaleTemporaries() {
    const std::string pending = std::filesystem::path(SavedGameJournal::getPendingFilePath()).filename();
    engine::KeptCopies::removeStaleTemporaries({engine::SettingsStore::kFileName, SavedGame::kFileName,
                                                pending, DesktopHost::kLeaderboardFile, "screenshot1.png"});
}

// Whether this process may write the folder: false when another copy of the game holds it. A lock that
// cannot be made at all is reported, and the folder written as before.
bool takeDataFolder(engine::DataFolderLock& lock, const std::string& folder) {
    std::string problem;
    switch (lock.acquire(folder, problem)) {
        case engine::DataFolderLock::Outcome::Taken:
            return true;
        case engine::DataFolderLock::Outcome::HeldElsewhere:
            engine::logError(
                "another copy of zantic is using the data folder %s: this one plays on, but keeps nothing "
                "(no best score, saved game or leaderboard entry); close the other copy to keep them",
                folder.c_str());
            return false;
        case engine::DataFolderLock::Outcome::Unavailable:
            engine::logError("the data folder %s cannot be locked against a second copy of zantic: %s",
                             folder.c_str(), problem.c_str());
            return true;
    }
    return true;
}

// Every line of the log, at every level, for a player's report of a fault; rewritten at each start.
constexpr const char* kLogFileName = "zantic.log";

bool isVerboseByEnvironment() {
    const char* value = std::getenv("ZANTIC_VERBOSE");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

std::uint32_t seedFromClock() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

}  // namespace

int main(int argc, char** argv) {
    const auto mainEntry = engine::automation::StartupProfile::Clock::now();

    CommandLineOptions options;
    engine::automation::Script script;
    if (const std::optional<int> status =
            GameSession::readRequest(std::vector<std::string>(argv + 1, argv + argc), options, script))
        return *status;
    if (options.verbose || isVerboseByEnvironment()) engine::setLogEchoLevel(engine::LogLevel::Debug);
    std::string error;

    auto& profile = engine::automation::StartupProfile::getInstance();
    if (engine::automation::StartupProfile::isRequested()) profile.enable(mainEntry);

    std::unique_ptr<engine::SdlBackend> sdl;
    {
        engine::automation::StartupProfile::Scope scope(engine::automation::StartupProfile::Part::Backend);
        sdl = std::make_unique<engine::SdlBackend>(options.headless);
    }
    engine::RendererChoice renderer = engine::RendererChoice::Auto;
    engine::parseRendererChoice(options.renderer, renderer);
    sdl->setRendererChoice(renderer);
    if (!options.headless && !sdl->isVideoReady()) {
        std::fprintf(stderr,
                     "zantic: no display to open a window on (%s); use --headless to run without one\n",
                     sdl->getVideoProblem().c_str());
        return 1;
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
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options.headless) sdl->setWindowIcon(files.fullPathForAsset("res/icon.png"));
    const bool isDataFolderUsable = files.setWritablePath(options.dataDir);
    // Held for the whole run: a second copy on the same folder would otherwise write its older settings
    // over the first one's save, and start the log file afresh under it.
    engine::FileDataFolderLock folderLock;
    const bool isSoleWriter = !isDataFolderUsable || takeDataFolder(folderLock, files.getWritablePath());
    if (isDataFolderUsable && isSoleWriter) engine::openLogFile(files.getWritablePath() + kLogFileName);
    if (!isDataFolderUsable) {
        engine::logError(
            "nothing will be saved this time: the data folder %s %s (choose another with --data-dir)",
            files.getWritablePath().c_str(), files.getWritablePathProblem().c_str());
    }
    if (isSoleWriter) removeStaleTemporaries();
    const std::uint32_t seed = options.seed ? *options.seed : seedFromClock();
    engine::seedRandom(seed);
    if (options.language) engine::setCurrentLanguage(*options.language);
    StoreLink::set(options.storeLink);
    // The game playing itself, or a second copy on a folder another one writes, reads the player's
    // records but writes none of them back: its best scores, hint counters and ranks live in memory and
    // end with the run, and its saves fail.
    const bool keepsChangesInMemory = options.autoplay || !isSoleWriter;
    engine::SettingsStore::getInstance().setKeepsChangesInMemory(keepsChangesInMemory);
    engine::automation::ScriptRecorder recorder;
    if (!options.recordFile.empty() &&
        !beginSessionRecording(recorder, options, seed, engine::Runner::getVersion(), error)) {
        std::fprintf(stderr, "zantic: %s\n", error.c_str());
        return CommandLine::kUsageErrorStatus;
    }
    DesktopHost host({!options.headless || options.showNotices, options.rewardAds == RewardAdsMode::Auto,
                      files.getWritablePath(), keepsChangesInMemory});
    DeviceServices::setNativeCalls(&host);
    if (!isSoleWriter) {
        host.showNoticeAtStart(
            getHostText(HostText::AlreadyRunning),
            noticeLines({getHostText(HostText::OtherCopyUsesTheDataFolder), files.getWritablePath(), "",
                         getHostText(HostText::KeepsNothingUntilTheOtherCopyCloses)}));
    }
    if (!isDataFolderUsable) {
        host.showNoticeAtStart(getHostText(HostText::NothingWillBeSaved),
                               noticeLines({getHostText(HostText::TheDataFolder), files.getWritablePath(),
                                            files.getWritablePathProblem() + ".", "",
                                            getHostText(HostText::StartWithADataFolder)}));
    }
    int status = 0;
    {
        GameSession session(backend, options, std::move(script), seed);
        engine::Runner& runner = session.getRunner();
        if (recorder.isOpen()) {
            runner.setEventObserver([&recorder](std::uint64_t tick, const engine::InputEvent& event,
                                                engine::Vec2 point) { recorder.record(tick, event, point); });
        }
        status = runner.run();
        recorder.finish(runner.getTicksRun());
    }
    DeviceServices::setNativeCalls(nullptr);
    sdl->prepareForExit();
    engine::closeLogFile();
    return status;
}
