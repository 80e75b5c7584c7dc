// The desktop's leaderboard: the ten best final scores of this computer, kept in the data folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <plist/plist.h>

class LocalLeaderboard {
  public:
    /** Scores kept. */
    static constexpr std::size_t kSize = 10;
    /** What every game-scene build reports: no game has been played, so it is no final score. */
    static constexpr int kSceneBuildScore = 1;

    /** The board kept in the property list at `path` (read on first use). */
    explicit LocalLeaderboard(std::string path);

    /** A new game begins: the next score submitted takes a place of its own. */
    void beginGame();
    /** Ranks the game's score and saves the board at once when it is among the ten best. A game has one
        place: a higher score of the same game (after its continue) takes the place of its earlier one.
        Returns the rank from 1, or 0 when it is not kept (a tie ranks after the scores already there). */
    int submit(int score);
    /** What a host does with the game's updateTopScoreLeaderboard(score): the score of a scene's build
        begins a game, a final score is ranked by submit() and its rank logged. */
    void report(int score);
    /** The kept scores, best first. */
    const std::vector<int>& getScores();
    const std::string& getPath() const { return _path; }
    /** With true, the board still reads its file but never writes it: scores ranked from then on last
        until the process ends (a run that must leave the player's board as it was). */
    void setKeepsChangesInMemory(bool inMemory) { _keepsChangesInMemory = inMemory; }

    /** Suffix of the copy a file that cannot be read is moved to before the board replaces it ("-2",
        "-3", ... after the first). */
    static constexpr const char* kUnreadableSuffix = ".unreadable";
    /** Suffix of the copy of a file read only in part (an entry that is no score of a final game, a key
        other than the list, a value not read as written, more than ten scores). */
    static constexpr const char* kKeptSuffix = ".kept";

  private:
    void load();
    void readScores(plist_t root);
    void save();

    std::string _path;
    std::vector<int> _scores;
    bool _loaded = false;
    // Why the file must be set aside, not overwritten, by the next save: null when it need not be.
    const char* _keepAsideSuffix = nullptr;
    bool _keepsChangesInMemory = false;
    // The game in progress: its best score submitted (0: none yet) and its place among the scores.
    int _gameScore = 0;
    std::optional<std::size_t> _gamePlace;
};
