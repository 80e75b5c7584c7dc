// The player looks at the scene graph as a player looks at the screen: it waits for a screen to stop
// moving, reacts a moment later and touches the middle of the button it wants. Every touch goes through
// the event dispatcher, so the game cannot tell it from a finger.
#include "app/AutoPlayer.h"

#include "dialogs/UIEndGame.h"
#include "dialogs/UIPopUp.h"
#include "engine/base/Trigonometry.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "scene/HelloWorld.h"
#include "screens/OverlayHitTest.h"
#include "screens/UIMenu.h"
#include "screens/UIResult.h"

using namespace engine;

namespace {
// The firing range of the slingshot: [m, π − m].
constexpr double kFiringMargin = 0.2617994;
constexpr double kPi = 3.141592653589793;

// The middle of a node drawn around its anchor in the middle (a menu item), in world space.
Vec2 centreOf(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.origin.x == b.origin.x && a.origin.y == b.origin.y && a.size.width == b.size.width &&
           a.size.height == b.size.height;
}

bool isQuestionTag(int tag) {
    return tag == QUESTION_RESUME || tag == QUESTION_DESTROY || tag == QUESTION_QUIT || tag == QUESTION_SAVE;
}

bool isInsideView(const Rect& rect) {
    const Director& director = Director::getInstance();
    const Rect view(director.getVisibleOrigin(), director.getVisibleSize());
    return rect.getMinX() >= view.getMinX() && rect.getMaxX() <= view.getMaxX() &&
           rect.getMinY() >= view.getMinY() && rect.getMaxY() <= view.getMaxY();
}
}  // namespace

AutoPlayer::AutoPlayer(std::uint32_t seed) : _random(seed) {}

void AutoPlayer::beforeTick(std::uint64_t tick) {
    if (_steps.empty()) {
        HelloWorld* scene = currentScene;
        // During a scene replacement nothing can be touched.
        if (!scene || !scene->isRunning() || !EventDispatcher::getInstance().isEnabled()) return;
        decide(scene, tick);
    }
    if (!_steps.empty() && _steps.front().tick <= tick) {
        const Step step = _steps.front();
        _steps.pop_front();
        EventDispatcher::getInstance().dispatchTouch(step.phase, step.point);
    }
}

void AutoPlayer::decide(HelloWorld* scene, std::uint64_t tick) {
    if (_answered && _answered->getParent() != scene) _answered = nullptr;
    if (_watched && _watched->getParent() != scene) _watched = nullptr;

    // One look over the scene's children finds the questions and the overlays by their tags: a cast of
    // every child, or a walk for each tag, each tick, would cost more than the rest of the player.
    Node* result = nullptr;
    Node* continueDialog = nullptr;
    Node* titleMenu = nullptr;
    Node* pauseOverlay = nullptr;
    _questions.clear();
    for (Node* child : scene->getChildren()) {
        const int tag = child->getTag();
        if (isQuestionTag(tag)) {
            _questions.push_back(child);
        } else if (tag == SCENE_TAG_RESULT_SCREEN && !result) {
            result = child;
        } else if (tag == SCENE_TAG_CONTINUE_DIALOG && !continueDialog) {
            continueDialog = child;
        } else if (tag == SCENE_TAG_TITLE_MENU && !titleMenu) {
            titleMenu = child;
        } else if (tag == SCENE_TAG_PAUSE_OVERLAY && !pauseOverlay) {
            pauseOverlay = child;
        }
    }
    // The topmost screen takes the touch, as it would take a finger's.
    for (auto it = _questions.rbegin(); it != _questions.rend(); ++it) {
        if (auto* question = dynamic_cast<UIPopUp*>(*it)) {
            if (question == _answered.get()) return;
            const int button =
                question->getTag() == QUESTION_DESTROY ? UIPopUp::kYesButtonTag : UIPopUp::kNoButtonTag;
            answer(question, question->getPanel(), question->getPanel()->getChildByTag(button), tick);
            return;
        }
    }
    Node* overlay = nullptr;
    const Node* panel = nullptr;
    int button = 0;
    if (auto* resultScreen = dynamic_cast<UIResult*>(result)) {
        overlay = resultScreen;
        panel = resultScreen->getButtonPanel();
        button = UIResult::kRetryButtonTag;
    } else if (auto* endGame = dynamic_cast<UIEndGame*>(continueDialog)) {
        overlay = endGame;
        panel = endGame->getPanel();
        button = UIEndGame::kContinueButtonTag;
    } else if (auto* menu = dynamic_cast<UIMenu*>(titleMenu)) {
        overlay = menu;
        panel = menu->getButtonPanel();
        button = UIMenu::kStartButtonTag;
    } else if (pauseOverlay) {
        return;  // never opened by this player; whoever opened it closes it
    }
    if (overlay) {
        if (overlay != _answered.get() && panel) answer(overlay, panel, panel->getChildByTag(button), tick);
        return;
    }

    const int state = scene->getGameState();
    if (state != GAME_READY) _readySince = 0;
    if (state != GAME_SHOOTING) _allOutSince = 0;
    if (state == GAME_READY) {
        if (hasLooked(_readySince, tick)) fire(scene, tick);
    } else if (state == GAME_SHOOTING) {
        if (scene->getSkipItem()->isVisible()) {
            tap(centreOf(scene->getSkipItem()), tick);
        } else if (!scene->getBallCountLabel()->isVisible()) {
            // Every ball has left: from now on the volley may outlive its limit.
            if (_allOutSince == 0) {
                _allOutSince = tick;
            } else if (tick - _allOutSince >= kDestroyAfterTicks) {
                _allOutSince = 0;
                tap(centreOf(scene->getButtonMenu()->getChildByTag(SCENE_TAG_DESTROY_BUTTON)), tick);
            }
        }
    }
}

void AutoPlayer::answer(Node* overlay, const Node* panel, const Node* button, std::uint64_t tick) {
    if (!button) return;
    const Rect rect = OverlayHitTest::hitRect(panel, button);
    if (overlay != _watched.get()) {
        _watched = overlay;
        _watchedSince = 0;
    }
    // Settled: nothing moves it any more and the whole button is in view, where it was at the last look.
    const bool settled = overlay->getNumberOfRunningActions() == 0 &&
                         panel->getNumberOfRunningActions() == 0 && isInsideView(rect) &&
                         sameRect(rect, _watchedRect);
    _watchedRect = rect;
    if (!settled) {
        _watchedSince = 0;
        return;
    }
    if (!hasLooked(_watchedSince, tick)) return;
    tap(Vec2(rect.getMidX(), rect.getMidY()), tick);
    _answered = overlay;
    _watched = nullptr;
}

void AutoPlayer::tap(const Vec2& point, std::uint64_t tick) {
    _steps.push_back({tick, TouchPhase::Began, point});
    _steps.push_back({tick + 1, TouchPhase::Ended, point});
}

void AutoPlayer::fire(HelloWorld*, std::uint64_t tick) {
    const Director& director = Director::getInstance();
    const Size visible = director.getVisibleSize();
    const Vec2 origin = director.getVisibleOrigin();
    // The angle from the raw 32 bits, so that a run means the same with every standard library.
    const double unit = static_cast<double>(_random()) / 4294967296.0;
    const double angle = kFiringMargin + unit * (kPi - 2.0 * kFiringMargin);
    // A slingshot: pulling down and to one side sends the balls up and to the other.
    const Vec2 from(visible.width / 2.0f + origin.x, visible.height / 2.0f + origin.y);
    const Vec2 to(from.x + kDragLength * static_cast<float>(engine::cosine(angle)),
                  from.y - kDragLength * static_cast<float>(engine::sine(angle)));
    _steps.push_back({tick, TouchPhase::Began, from});
    _steps.push_back({tick + 1, TouchPhase::Moved, to});
    _steps.push_back({tick + 2, TouchPhase::Ended, to});
    ++_volleys;
}

bool AutoPlayer::hasLooked(std::uint64_t& since, std::uint64_t tick) const {
    if (since == 0) {
        since = tick;
        return false;
    }
    return tick - since >= kReactionTicks;
}
