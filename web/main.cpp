// The page's module: the same options as the desktop's command line (the page turns its URL's query into
// them), the game on the web backend, and a loop the browser's animation frames drive. main() returns once
// the first frame is scheduled; the page learns the exit status through Module.zanticFinished.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameSession.h"
#include "dialogs/LocalizedMessages.h"
#include "engine/automation/JsonWriter.h"
#include "engine/automation/Script.h"
#include "engine/automation/StateDump.h"
#include "engine/backend/web/WebBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/NoticeOverlay.h"
#include "engine/scene/Scene.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Language.h"
#include "engine/services/SettingsStore.h"
#include "platform/DeviceServices.h"
#include "platform/HostCallbacks.h"
#include "platform/HostTexts.h"
#include "platform/StoreLink.h"
#include "platform/web/WebHost.h"

namespace {

// A headless run ticks back to back, but hands the page back this often so it stays responsive.
constexpr double kHeadlessSliceMilliseconds = 12.0;

// clang-format off
EM_JS(void, zanticReportFinished, (int status), {
    if (Module.zanticFinished) Module.zanticFinished(status);
});
EM_JS(void, zanticStartStorageSync, (const char* path), {
    if (Module.zanticStorage) Module.zanticStorage.sync(UTF8ToString(path));
});
// Why the data folder cannot keep anything (storage refused, another tab writing); empty when it can.
EM_JS(char*, zanticStorageProblem, (), {
    const problem = (Module.zanticStorage && Module.zanticStorage.problem) || "";
    const size = lengthBytesUTF8(problem) + 1;
    const text = _malloc(size);
    stringToUTF8(problem, text, size);
    return text;
});
EM_JS(void, zanticFireTimer, (int id), {
    if (Module.zanticFireTimer) Module.zanticFireTimer(id);
});
// Whether another tab of the page holds the data folder.
EM_JS(int, zanticStorageHeldElsewhere, (), {
    return Module.zanticStorage && Module.zanticStorage.heldElsewhere ? 1 : 0;
});
// clang-format on

std::uint32_t seedFromClock() {
    return static_cast<std::uint32_t>(emscripten_get_now() * 1000.0);
}

// Notices go over whichever scene is running when they show.
engine::Node* runningScene() {
    return engine::Director::getInstance().getRunningScene();
}

void showNoticeAtStart(const std::string& title, const std::vector<std::string>& lines) {
    engine::Scheduler::getInstance().schedule(
        [title, lines](float) { engine::NoticeOverlay::show(runningScene(), title, lines); }, nullptr, 0.0f,
        0, 0.0f, "WebMain.startNotice");
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/** How long the module's part of the page's frames took, for the page to report. */
struct FrameTimes {
    std::uint64_t frames = 0;
    double totalMs = 0.0, longestMs = 0.0;
};

/** Everything one run of the page holds, from main() until the run ends. */
struct WebGame {
    FrameTimes frameTimes;
    CommandLineOptions options;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<WebHost> host;
    std::unique_ptr<GameSession> session;
};

// The page calls in from its own events between frames: this is what they reach.
std::unique_ptr<WebGame>& game() {
    static std::unique_ptr<WebGame> running;
    return running;
}

void finishRun(bool loopRunning) {
    WebGame& web = *game();
    const int status = web.session->getRunner().finish();
    if (loopRunning) emscripten_cancel_main_loop();
    DeviceServices::setNativeCalls(nullptr);
    engine::FileUtils::getInstance().setDurabilityHook({});
    game().reset();
    zanticReportFinished(status);
}

void runFrame(void*) {
    WebGame& web = *game();
    engine::Runner& runner = web.session->getRunner();
    const double start = emscripten_get_now();
    do {
        if (!runner.runFrame()) {
            finishRun(true);
            return;
        }
    } while (web.options.headless && emscripten_get_now() - start < kHeadlessSliceMilliseconds);
    const double spent = emscripten_get_now() - start;
    ++web.frameTimes.frames;
    web.frameTimes.totalMs += spent;
    if (spent > web.frameTimes.longestMs) web.frameTimes.longestMs = spent;
}

int startRun(int argc, char** argv) {
    auto web = std::make_unique<WebGame>();
    CommandLineOptions& options = web->options;
    engine::automation::Script script;
    if (const std::optional<int> status =
            GameSession::readRequest(std::vector<std::string>(argv + 1, argv + argc), options, script))
        return *status;

    web->backend = std::make_unique<engine::WebBackend>(options.headless);
    engine::Director& director = engine::Director::getInstance();
    director.setBackend(web->backend.get());
    // Headless keeps the desktop's frame, so the two dumps agree; a player's page gives the game its canvas.
    director.setDefaultFrameSize(options.headless ? engine::Size(static_cast<float>(options.frameWidth),
                                                                 static_cast<float>(options.frameHeight))
                                                  : web->backend->measurePageFrame());

    engine::FileUtils& files = engine::FileUtils::getInstance();
    const char* storageProblemText = zanticStorageProblem();
    const std::string storageProblem = storageProblemText;
    std::free(const_cast<char*>(storageProblemText));
    const bool isDataFolderUsable = files.setWritablePath(options.dataDir);
    // The browser keeps the folder in memory; every change is copied to its storage at once.
    files.setDurabilityHook([](const std::string& path) { zanticStartStorageSync(path.c_str()); });

    const std::uint32_t seed = options.seed ? *options.seed : seedFromClock();
    engine::seedRandom(seed);
    if (options.language) engine::setCurrentLanguage(*options.language);
    StoreLink::set(options.storeLink);
    // The game playing itself, or a page whose folder the browser will not keep (or another tab writes),
    // reads the player's records but writes none of them back, and its saves fail, as on the desktop.
    const bool keepsChangesInMemory = options.autoplay || !storageProblem.empty();
    engine::SettingsStore::getInstance().setKeepsChangesInMemory(keepsChangesInMemory);
    web->host = std::make_unique<WebHost>(files.getWritablePath(), keepsChangesInMemory);
    DeviceServices::setNativeCalls(web->host.get());
    if (!storageProblem.empty()) {
        engine::logError("nothing will be saved this time: %s", storageProblem.c_str());
        if (options.headless && !options.showNotices) {
            // Nobody to tell but the log.
        } else if (zanticStorageHeldElsewhere()) {
            showNoticeAtStart(getHostText(HostText::AlreadyRunning),
                              noticeLines({getHostText(HostText::OtherTabUsesTheData), "",
                                           getHostText(HostText::KeepsNothingUntilTheOtherTabCloses)}));
        } else {
            showNoticeAtStart(getHostText(HostText::NothingWillBeSaved),
                              noticeLines({storageProblem, "", getHostText(HostText::ThisVisitIsNotKept)}));
        }
    } else if (!isDataFolderUsable) {
        engine::logError("nothing will be saved this time: the data folder %s %s",
                         files.getWritablePath().c_str(), files.getWritablePathProblem().c_str());
    }

    web->backend->setHiddenHandler([] { runFrame(nullptr); });
    web->session = std::make_unique<GameSession>(*web->backend, options, std::move(script), seed);
    game() = std::move(web);
    if (!game()->session->getRunner().begin()) {
        finishRun(false);
        return -1;
    }
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, 0);
    return -1;
}

}  // namespace

extern "C" {

/** The state dump as JSON text, as the desktop's dump writes it; "null" once the run is over. The text
    stays valid until the next call. */
EMSCRIPTEN_KEEPALIVE const char* zantic_dump() {
    static std::string text;
    text = game() ? engine::automation::writeJson(engine::automation::buildStateDump()) : "null";
    return text.c_str();
}

/** The module's time in the page's frames since the last call: {"frames", "meanMs", "longestMs"}. */
EMSCRIPTEN_KEEPALIVE const char* zantic_frame_times() {
    static std::string text;
    if (!game()) return "null";
    FrameTimes& times = game()->frameTimes;
    text = nlohmann::json{{"frames", times.frames},
                          {"meanMs", times.frames ? times.totalMs / static_cast<double>(times.frames) : 0.0},
                          {"longestMs", times.longestMs}}
               .dump();
    times = FrameTimes{};
    return text.c_str();
}

/** The page host's answer to a rewarded advertisement. */
EMSCRIPTEN_KEEPALIVE void zantic_reward_ad_ended(int success, int kind) {
    if (game()) HostCallbacks::rewardAdEnded(success != 0, kind);
}

/** Calls the page's timer `id` back after `seconds` of game time, counted in ticks like the game's own. */
EMSCRIPTEN_KEEPALIVE void zantic_after_game_time(int id, float seconds) {
    if (!game()) return;
    engine::Scheduler::getInstance().schedule([id](float) { zanticFireTimer(id); }, nullptr, 0.0f, 0, seconds,
                                              "WebHost.timer." + std::to_string(id));
}

/** Shows a notice over the game: a title and lines separated by '\n'. */
EMSCRIPTEN_KEEPALIVE void zantic_show_notice(const char* title, const char* lines) {
    if (game()) engine::NoticeOverlay::show(runningScene(), title, splitLines(lines));
}

/** The local leaderboard, best first, as a JSON array of scores. */
EMSCRIPTEN_KEEPALIVE const char* zantic_leaderboard() {
    static std::string text;
    text = game() ? nlohmann::json(game()->host->getLeaderboard().getScores()).dump() : "[]";
    return text.c_str();
}

/** The browser's storage refused a copy of the data folder (full, or taken away): the player hears what a
    full disk would have told. */
EMSCRIPTEN_KEEPALIVE void zantic_storage_failed() {
    if (!game()) return;
    // The browser keeps nothing more: saves fail from now on, as on a full disk.
    engine::SettingsStore::getInstance().setKeepsChangesInMemory(true);
    game()->host->getLeaderboard().setKeepsChangesInMemory(true);
    engine::NoticeOverlay::show(runningScene(), "", {getLocalizedMessage(LOCALIZED_MESSAGE_SAVE_FAILED)});
}
}

int main(int argc, char** argv) {
    const int status = startRun(argc, argv);
    // -1: the run goes on in the browser's frames and reports its own end.
    if (status >= 0) zanticReportFinished(status);
    return 0;
}
