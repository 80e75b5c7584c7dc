// The desktop's leaderboard: the ten best final scores of this computer, kept in the data folder.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
    /** The kept scores, best first. */
    const std::vector<int>& getScores();
    const std::string& getPath() const { return _path; }
    /** With true, the board still reads its file but never writes it: scores ranked from then on last
        until the process ends (a run that must leave the player's board as it was). */
    void setKeepsChangesInMemory(bool inMemory) { _keepsChangesInMemory = inMemory; }

  private:
    void load();
    void save();

    std::string _path;
    std::vector<int> _scores;
    bool _loaded = false;
    // The file held something this board cannot read: it is set aside, not overwritten.
    bool _unreadable = false;
    bool _keepsChangesInMemory = false;
    // The game in progress: its best score submitted (0: none yet) and its place among the scores.
    int _gameScore = 0;
    std::optional<std::size_t> _gamePlace;
};
