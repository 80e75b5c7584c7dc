// The host of the browser game: the game's calls to the host activity go to a host object on the page
// (the page's own, or one the embedding page gives), as the same methods with the same arguments.
// Scores are ranked here, in the data folder, so the page's leaderboard can show the local top ten.
#pragma once

#include <string>
#include <vector>

#include "platform/NativeCallInterface.h"
#include "platform/desktop/LocalLeaderboard.h"

class WebHost : public NativeCallInterface {
  public:
    /** The leaderboard's file in the data folder, as on the desktop. */
    static constexpr const char* kLeaderboardFile = "leaderboard.plist";

    /** `dataDir` ends with '/'; with `keepsScoresInMemory` the leaderboard's file stays as it was. */
    WebHost(const std::string& dataDir, bool keepsScoresInMemory);

    /** The host activity's methods, all of them, with their exact signatures. */
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override;
    /** Records the call (the dump's host list), ranks a final score, then hands the call to the page's
        host as host[name](...args). */
    void callStaticVoidMethod(const std::string& className, const std::string& name,
                              const std::string& signature, const std::vector<NativeArgument>& args) override;

    LocalLeaderboard& getLeaderboard() { return _leaderboard; }

  private:
    LocalLeaderboard _leaderboard;
};
