// The host's answers to rewarded advertisements: the continue (kind 0) and the resume (any other kind).
#include "engine/base/Log.h"
#include "persistence/PlayerStatus.h"
#include "playfield/Bricks.h"
#include "scene/HelloWorld.h"

using namespace engine;

void HelloWorld::successRewardAd(int kind) {
    if (kind != 0) {
        // Only the scene that asked to resume rebuilds itself, and once per request.
        if (kind != kResumeAdKind || _resumeAdsAsked == 0) {
            log("reward answer %d: no resume was asked; ignored", kind);
            return;
        }
        --_resumeAdsAsked;
        scheduleOnce([this](float) { alertExeReplaceScene(); }, 0.1f, "alertExeReplaceScene");
        return;
    }
    // One answer per game over: a second one, or one behind the result screen, would run the restore
    // again with empty lists and wipe the field.
    if (!_isContinueOffered) {
        log("reward answer 0: no continue is open; ignored");
        return;
    }
    _isContinueOffered = false;
    closeContinueDialog();
    log("_adState == 0 size %zd", _bricks->getBrickList().size());
    retryFunc();
    _isRetryUsed = true;
    PlayerStatus::sharedInstance()->setIsRetryUsed(true);
}

void HelloWorld::failedRewardAd(int kind) {
    // The game grants the continue or the resume whatever became of the advertisement.
    successRewardAd(kind);
}

void HelloWorld::alertExeReplaceScene() {
    PlayerStatus* player = PlayerStatus::sharedInstance();
    player->setIsResumeStart(true);
    player->setGameState(1);
    replaceWithNewScene();
}
