/*
 * Counts unanswered requests by kind in one process-wide map, where a kind has an entry only while
 * its count is above zero.
 */
#include "platform/RewardAdRequests.h"

std::map<int, int>& RewardAdRequests::outstanding() {
    static std::map<int, int> requests;
    return requests;
}

void RewardAdRequests::noteRequest(int kind) {
    ++outstanding()[kind];
}

bool RewardAdRequests::takeAnswer(int kind) {
    auto it = outstanding().find(kind);
    if (it == outstanding().end()) return false;
    if (--it->second == 0) outstanding().erase(it);
    return true;
}

int RewardAdRequests::getOutstanding(int kind) {
    // Looking up with find keeps a mere question from adding a zero entry.
    auto it = outstanding().find(kind);
    return it == outstanding().end() ? 0 : it->second;
}

void RewardAdRequests::forgetAll() {
    outstanding().clear();
}
