/*
 * Keeps a short list of scores in memory, sorted from best to worst, and mirrors it to a property
 * list. The file is read by the first getScores() or submit(), and a submit() that places a score
 * hands the whole list to save(). While loading, _keepAsideSuffix notes content that a rewrite
 * would lose; save() then moves the old file away before it writes. _gameScore and _gamePlace tie
 * the successive scores of one game together until beginGame() clears them.
 */
#include "platform/desktop/LocalLeaderboard.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>

#include <plist/plist.h>

#include "engine/base/Log.h"
#include "engine/services/FileUtils.h"
#include "engine/services/KeptCopies.h"
#include "engine/services/PlistValues.h"

namespace {
const char* const kScoresKey = "scores";
}  // namespace

LocalLeaderboard::LocalLeaderboard(std::string path) : _path(std::move(path)) {}

const std::vector<int>& LocalLeaderboard::getScores() {
    load();
    return _scores;
}

void LocalLeaderboard::beginGame() {
    _gameScore = 0;
    _gamePlace.reset();
}

void LocalLeaderboard::report(int score) {
    if (score <= kSceneBuildScore) {
        // Every scene build reports it, and every game begins with one; it is no final score.
        beginGame();
        return;
    }
    const int rank = submit(score);
    if (rank > 0) {
        engine::log("leaderboard: %d is number %d", score, rank);
    } else {
        engine::log("leaderboard: %d is not among the best %zu", score, kSize);
    }
}

// A game's later score replaces its earlier one: with 90, 70, 60, 50 on the board and 60 from this
// game, submitting 80 erases index 2, inserts at index 1 and returns 2. A score no higher than the
// game's best so far returns 0 and leaves the earlier place alone.
int LocalLeaderboard::submit(int score) {
    load();
    if (score <= kSceneBuildScore || score <= _gameScore) return 0;
    // Only this game's scores have changed the board since it began, so its place is where it was put.
    if (_gamePlace) _scores.erase(_scores.begin() + static_cast<std::ptrdiff_t>(*_gamePlace));
    _gameScore = score;
    // After every equal score: the one reached first keeps its place.
    const auto at = std::upper_bound(_scores.begin(), _scores.end(), score, std::greater<int>());
    // The search relies on the descending order set up by readScores(). Among 50, 40, 40, 10 a new
    // 40 lands at index 3, which is rank 4.
    const std::size_t place = static_cast<std::size_t>(at - _scores.begin());
    if (place >= kSize) {
        // Reached only when this game held no place, since erasing one leaves at most nine scores.
        // The board is therefore unchanged and needs no save.
        _gamePlace.reset();
        return 0;
    }
    _scores.insert(at, score);
    if (_scores.size() > kSize) _scores.resize(kSize);
    _gamePlace = place;
    save();
    return static_cast<int>(place) + 1;
}

void LocalLeaderboard::load() {
    if (_loaded) return;
    // Set before the read, so a missing or unreadable file counts as an empty board and is not
    // tried again.
    _loaded = true;
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!files.isFileExist(_path)) return;
    plist_t root = nullptr;
    std::string inexact;
    if (!files.readPlistFile(_path, &root, &inexact)) {
        _keepAsideSuffix = kUnreadableSuffix;
        return;
    }
    plist_t list = plist_get_node_type(root) == PLIST_DICT ? plist_dict_get_item(root, kScoresKey) : nullptr;
    if (list == nullptr || plist_get_node_type(list) != PLIST_ARRAY) {
        engine::logError("leaderboard %s holds no list of scores", _path.c_str());
        _keepAsideSuffix = kUnreadableSuffix;
    } else {
        if (!inexact.empty() || plist_dict_get_size(root) != 1) _keepAsideSuffix = kKeptSuffix;
        readScores(list);
    }
    plist_free(root);
}

void LocalLeaderboard::readScores(plist_t list) {
    for (std::uint32_t i = 0; i < plist_array_get_size(list); ++i) {
        plist_t item = plist_array_get_item(list, i);
        const std::int64_t score =
            plist_get_node_type(item) == PLIST_UINT ? engine::plistIntegerValue(item) : 0;
        // The comparison is made in 64 bits, so a value above INT32_MAX is dropped before the cast
        // could change it.
        if (score > kSceneBuildScore && score <= INT32_MAX) {
            _scores.push_back(static_cast<int>(score));
        } else {
            // Not a score the board ranks: the next save would drop it.
            engine::log("leaderboard %s: entry %u is %s, no final score", _path.c_str(), i,
                        plist_get_node_type(item) == PLIST_UINT ? engine::plistIntegerText(item).c_str()
                                                                : engine::plistTypeName(item));
            _keepAsideSuffix = kKeptSuffix;
        }
    }
    std::sort(_scores.begin(), _scores.end(), std::greater<int>());
    if (_scores.size() > kSize) {
        _scores.resize(kSize);
        _keepAsideSuffix = kKeptSuffix;
    }
}

void LocalLeaderboard::save() {
    if (_keepsChangesInMemory) return;
    if (_keepAsideSuffix != nullptr) {
        // Each such file keeps a name of its own: a second one must not replace the first copy.
        std::string aside;
        if (engine::KeptCopies::moveAside(_path, _keepAsideSuffix, aside)) {
            engine::logError("leaderboard %s could not be read %s; it is kept as %s", _path.c_str(),
                             _keepAsideSuffix == kKeptSuffix ? "whole" : "at all", aside.c_str());
        } else if (errno != ENOENT) {  // ENOENT: gone since it was read, nothing left to keep
            engine::logError("leaderboard %s cannot be set aside (%s); the new score is not saved",
                             _path.c_str(), std::strerror(errno));
            // Returning here leaves _keepAsideSuffix set: the next placed score tries the move
            // again, and the old file is not overwritten meanwhile.
            return;
        }
        _keepAsideSuffix = nullptr;
    }
    plist_t root = plist_new_dict();
    plist_t list = plist_new_array();
    for (int score : _scores)
        plist_array_append_item(list, plist_new_uint(static_cast<std::uint64_t>(score)));
    plist_dict_set_item(root, kScoresKey, list);
    engine::FileUtils::getInstance().writePlistFile(root, _path);
    plist_free(root);
}
