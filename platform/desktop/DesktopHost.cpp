/*
 * Plays the host activity on the desktop: it records each known call and then acts on it by name.
 * Scores go to a leaderboard file, while messages, shares and the leaderboard become notices that
 * are logged and, if the options allow, drawn over the running scene. Rewarded advertisements are
 * answered through HostCallbacks by a timer, or left for a script to answer. Calls with no desktop
 * counterpart only leave a log line.
 */
#include "platform/desktop/DesktopHost.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/NoticeOverlay.h"
#include "engine/scene/Scene.h"
#include "engine/services/Clipboard.h"
#include "platform/HostCallRecord.h"
#include "platform/HostCallbacks.h"
#include "platform/HostMethods.h"
#include "platform/HostTexts.h"
#include "platform/StoreLink.h"

namespace {

// A missing argument or one of the other type gives an empty text, because get_if returns null
// where std::get would throw.
std::string text(const std::vector<NativeArgument>& args, std::size_t i) {
    const std::string* value = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return value ? *value : std::string();
}

int number(const std::vector<NativeArgument>& args, std::size_t i) {
    const int* value = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
    return value ? *value : 0;
}

// Notices go over whichever game scene is running when they show.
engine::Node* runningScene() {
    return engine::Director::getInstance().getRunningScene();
}

// Empty lines are only spacing on screen and are left out, so "a", "", "b" becomes "a | b" on one
// log line.
std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        if (!all.empty()) all += " | ";
        all += line;
    }
    return all;
}

}  // namespace

// The leaderboard's path is read from _options after the move, so _options must be declared before
// _leaderboard in the class. The folder and the file name are joined as they are, with no
// separator added.
DesktopHost::DesktopHost(Options options)
    : _options(std::move(options)), _leaderboard(_options.dataDir + kLeaderboardFile) {
    _leaderboard.setKeepsChangesInMemory(_options.keepsScoresInMemory);
}

bool DesktopHost::hasStaticMethod(const std::string& className, const std::string& name,
                                  const std::string& signature) {
    return isHostMethod(className, name, signature);
}

void DesktopHost::callStaticVoidMethod(const std::string& className, const std::string& name,
                                       const std::string& signature,
                                       const std::vector<NativeArgument>& args) {
    // The check is repeated for callers that did not look the method up, so an unknown method is
    // neither recorded nor acted on.
    if (!hasStaticMethod(className, name, signature)) return;
    // Recording comes before the dispatch, so calls that show nothing on the desktop are in the
    // record too.
    HostCallRecord::getInstance().record(name, signature, args);
    if (name == "updateTopScoreLeaderboard") {
        _leaderboard.report(number(args, 0));
    } else if (name == "showLeaderboards") {
        showLeaderboards();
    } else if (name == "showShareView") {
        // Both forms of showShareView arrive under this name; the one without arguments shares
        // just the link in use, with no screenshot.
        if (args.empty()) {
            tell(getHostText(HostText::Share), {getHostText(HostText::GetTheGame), StoreLink::get()});
        } else {
            showShareView(text(args, 0), text(args, 1), number(args, 2));
        }
    } else if (name == "showRewardAd") {
        showRewardAd(number(args, 0));
    } else if (name == "showToastMessage" || name == "showMessageBox" || name == "showMessageAlertBox") {
        tell(getHostText(HostText::Message), {text(args, 0)});
    } else {
        // Achievements, banners and interstitials end up here.
        engine::log("host: %s has nothing to show on the desktop", name.c_str());
    }
}

void DesktopHost::showLeaderboards() {
    std::vector<std::string> lines;
    const std::vector<int>& scores = _leaderboard.getScores();
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Ranks count from 1, in the order the leaderboard returns its scores: a first score of
        // 250 reads "1.   250".
        lines.push_back(std::to_string(i + 1) + ".   " + std::to_string(scores[i]));
    }
    // This text holds line breaks in some languages, so it is split into separate lines first.
    if (lines.empty()) lines = noticeLines({getHostText(HostText::NoScoresYet)});
    tell(getHostText(HostText::Leaderboard), lines);
}

void DesktopHost::showShareView(const std::string& storeLink, const std::string& path, int request) {
    std::vector<std::string> lines;
    if (path.empty()) {
        lines.push_back(getHostText(HostText::ScreenshotNotSaved));
    } else {
        // Where the file is, whatever folder the game was started from.
        std::error_code error;
        // With an error code the call reports failure instead of throwing, and the path is then
        // shown as it was given.
        const std::filesystem::path absolute = std::filesystem::absolute(path, error);
        // Normalising works on the text alone: "/a/./b/../c.png" becomes "/a/c.png" without
        // touching the disk.
        const std::string where = error ? path : absolute.lexically_normal().string();
        lines.push_back(getHostText(HostText::ScreenshotSavedTo));
        lines.push_back(where);
        // The window's clipboard takes the path, so the picture is one paste away.
        if (_options.showsNotices && engine::Clipboard::setText(where)) {
            lines.push_back(getHostText(HostText::PathCopied));
        }
    }
    lines.push_back("");
    lines.push_back(getHostText(HostText::GetTheGame));
    lines.push_back(storeLink);
    engine::log("share %d", request);
    tell(getHostText(HostText::Share), lines);
}

// A granted request is answered with success after kRewardDelaySeconds; this host never reports a
// failure itself. The timer captures only the kind, and the running number gives each request its
// own key, so two that wait at once are told apart.
void DesktopHost::showRewardAd(int kind) {
    if (!_options.grantsRewards) {
        engine::log("rewarded advertisement %d: waiting for a script's reward line", kind);
        return;
    }
    // The host's own timer, tied to no node, so it still answers after the scene has been replaced.
    engine::Scheduler::getInstance().schedule([kind](float) { HostCallbacks::successRewardAd(kind); },
                                              nullptr, 0.0f, 0, kRewardDelaySeconds,
                                              "DesktopHost.reward." + std::to_string(_nextReward++));
}

// The title and lines are copied into the timer because it runs after this call has returned, and
// the running scene is looked up only then.
void DesktopHost::showNoticeAtStart(const std::string& title, const std::vector<std::string>& lines) {
    if (!_options.showsNotices) return;
    // The first scene runs from the first tick on; the notice goes over it then.
    engine::Scheduler::getInstance().schedule(
        [title, lines](float) { engine::NoticeOverlay::show(runningScene(), title, lines); }, nullptr, 0.0f,
        0, 0.0f, "DesktopHost.startNotice");
}

// The log line is written even when notices are turned off, so a run without them can still be
// followed.
void DesktopHost::tell(const std::string& title, const std::vector<std::string>& lines) {
    // The mark tells a notice's line in the log apart in every language.
    engine::log("notice: %s: %s", title.c_str(), joined(lines).c_str());
    if (_options.showsNotices) engine::NoticeOverlay::show(runningScene(), title, lines);
}
