// The host of the desktop game: answers the game's calls to the host activity with native functions.
// The leaderboard is kept on this computer, shares say where the screenshot went, rewarded advertisements
// are granted after a second of game time; in a window these show as notices over the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/NativeCallInterface.h"
#include "platform/desktop/LocalLeaderboard.h"

class DesktopHost : public NativeCallInterface {
  public:
    /** Game time between a rewarded advertisement's request and its grant (60 ticks). */
    static constexpr float kRewardDelaySeconds = 1.0f;
    /** The leaderboard's file in the data folder. */
    static constexpr const char* kLeaderboardFile = "leaderboard.plist";

    struct Options {
        /** Show notices over the game (a window); otherwise they only go to the log. */
        bool showsNotices = false;
        /** Grant every rewarded advertisement by itself; otherwise only a script's `reward` line answers. */
        bool grantsRewards = true;
        /** The data folder, ending with '/'. */
        std::string dataDir;
        /** Rank scores in memory only, leaving the leaderboard's file as it was. */
        bool keepsScoresInMemory = false;
    };
    explicit DesktopHost(Options options);

    /** The methods of the host activity this host has: all of them, with their exact signatures. */
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override;
    /** Records the call (the dump's host list), then does what the method does on the desktop. */
    void callStaticVoidMethod(const std::string& className, const std::string& name,
                              const std::string& signature, const std::vector<NativeArgument>& args) override;

    /** In a window, shows a notice over the first scene once its first tick has run; headless, nothing
        (what it says is for the caller to log). */
    void showNoticeAtStart(const std::string& title, const std::vector<std::string>& lines);

    LocalLeaderboard& getLeaderboard() { return _leaderboard; }

  private:
    void showLeaderboards();
    void showShareView(const std::string& storeLink, const std::string& path, int request);
    void showRewardAd(int kind);
    /** A notice in the window and a line in the log, or only the line. */
    void tell(const std::string& title, const std::vector<std::string>& lines);

    Options _options;
    LocalLeaderboard _leaderboard;
    std::uint64_t _nextReward = 0;
};
