// The bottom-bar buttons and the back key in every state, the questions' answers and the pause overlay's.
#include <cmath>

#include "dialogs/UIEndGame.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "platform/StoreLink.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Monster.h"
#include "screens/UIBtn.h"
#include "tests/scene/ActionsTestSupport.h"

using namespace engine;

namespace {

// One row drives one run of the table test: the first four values after the name set up and press,
// the rest are what must be seen afterwards. The state is forced on the scene instead of being
// reached by play, so a row may combine values that a real game would pass through quickly.
struct ButtonCase {
    const char* name;
    int state;
    // The tag given to press(). The rows use 1 to save, 2 to resume, 3 to destroy and 4 to skip; 0
    // opens the pause overlay and has its own test below.
    int button;
    bool isSaved;       // a saved game exists
    bool isCountShown;  // balls of the volley still wait to be released
    const char* toast;  // "" for none
    // Compared with the tags of the open questions. 0 is a real tag (the resume question), so
    // "none" has to be negative.
    int question;       // -1 for none
    int stateAfter;
    // How many button sounds this one press adds, not a running total.
    int sounds;
};

// Save and resume refuse with the same words. The toast text is compared in full, so a change of
// wording in the scene has to be repeated here.
const char* const kStop = "Please use in stop state.";
const char* const kNoSave = "No saved data.";

// The rows pin the order of the checks as well as their results. Resume looks for a saved game
// before it looks at the state, so without one the same toast comes when ready, shooting or
// paused. Destroy while shooting depends on the ball-count label: shown refuses, hidden asks. A
// refused or ignored press still makes its sound, except for the hidden skip button.
const ButtonCase kButtonCases[] = {
    {"SaveWhenReadyAsks", GAME_READY, 1, false, true, "", 3, GAME_READY, 1},
    {"SaveWhileShootingRefuses", GAME_SHOOTING, 1, false, true, kStop, -1, GAME_SHOOTING, 1},
    {"SaveAtTurnEndDoesNothing", GAME_TURN_END, 1, false, true, "", -1, GAME_TURN_END, 1},
    {"SaveInTheContinueDoesNothing", GAME_CONTINUE, 1, false, true, "", -1, GAME_CONTINUE, 1},
    {"ResumeWithoutSaveWhenReady", GAME_READY, 2, false, true, kNoSave, -1, GAME_READY, 1},
    {"ResumeWithoutSaveWhileShooting", GAME_SHOOTING, 2, false, true, kNoSave, -1, GAME_SHOOTING, 1},
    {"ResumeWithoutSaveInPause", GAME_PAUSE, 2, false, true, kNoSave, -1, GAME_PAUSE, 1},
    {"ResumeWhenReadyAsks", GAME_READY, 2, true, true, "", 0, GAME_READY, 1},
    {"ResumeWhileShootingRefuses", GAME_SHOOTING, 2, true, true, kStop, -1, GAME_SHOOTING, 1},
    {"ResumeAtTurnEndDoesNothing", GAME_TURN_END, 2, true, true, "", -1, GAME_TURN_END, 1},
    {"DestroyWhenReadyRefuses", GAME_READY, 3, false, true, "Please use when the ball moves.", -1, GAME_READY,
     1},
    {"DestroyDuringTheReleaseRefuses", GAME_SHOOTING, 3, false, true,
     "You can use it after all balls are fired.", -1, GAME_SHOOTING, 1},
    {"DestroyAfterTheReleaseAsksAndFreezes", GAME_SHOOTING, 3, false, false, "", 1, GAME_PAUSE, 1},
    {"DestroyAtTurnEndDoesNothing", GAME_TURN_END, 3, false, false, "", -1, GAME_TURN_END, 1},
    {"SkipWhileHiddenDoesNothing", GAME_SHOOTING, 4, false, false, "", -1, GAME_SHOOTING, 0},
};

// Joins the scene set up by ActionsTest with a table row, so that a row starts from a newly built
// fixture and cannot inherit toasts or questions from the row before.
class ButtonTable : public ActionsTest, public ::testing::WithParamInterface<ButtonCase> {};

}  // namespace

// Runs a row in a fixed order: save, let the toast pass, force the state, note the sound count,
// press, compare.
TEST_P(ButtonTable, SoundToastQuestionAndState) {
    const ButtonCase& c = GetParam();
    if (c.isSaved) saveNow();
    ticks(300);  // the save's own toast is over
    // Set after the 300 ticks, so that the frame loop does not run that long on a forced state and
    // move it on before the press.
    HelloWorldTestAccess::setGameState(_scene, c.state);
    // The label's visibility is what tells the destroy button whether the release is over. It is
    // the sole difference in setup between the row that refuses with a toast and the row that
    // asks.
    _scene->getBallCountLabel()->setVisible(c.isCountShown);
    // The count is cumulative, so what was played before the press has to be subtracted.
    const int soundsBefore = buttonSounds();

    press(c.button);

    EXPECT_EQ(buttonSounds() - soundsBefore, c.sounds);
    EXPECT_EQ(toast(), c.toast);
    // The whole list is compared, so a second question opened by the same press would fail too. A
    // row with -1 expects an empty list.
    EXPECT_EQ(questionTags(), c.question < 0 ? std::vector<int>{} : std::vector<int>{c.question});
    // Destroy after the release is the one row where the state changes, from GAME_SHOOTING to
    // GAME_PAUSE, which holds the balls still while the question is open.
    EXPECT_EQ(_scene->getGameState(), c.stateAfter);
    if (c.question >= 0) {
        UIPopUp* popUp = questions().front();
        EXPECT_EQ(popUp->getLocalZOrder(), 10);
        // The answer comes back through the delegate, so it has to be the scene. The cast turns
        // the scene pointer into the base type first, which makes both sides comparable.
        EXPECT_EQ(popUp->getDelegate(), static_cast<UIPopUpDelegate*>(_scene));
        EXPECT_EQ(popUp->getPosition(), Vec2(160, 240));
    }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits without spaces.
INSTANTIATE_TEST_SUITE_P(Actions, ButtonTable, ::testing::ValuesIn(kButtonCases),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; });

// The rounds share one scene. Each has to close its overlay again, or the lookup by tag in the
// next round could find the old one.
TEST_F(ActionsTest, MenuButtonAndBackKeyOpenThePauseOverlayRememberingTheState) {
    const struct {
        bool byKey;
        int state;
    } cases[] = {{false, GAME_READY},
                 {false, GAME_SHOOTING},
                 {true, GAME_READY},
                 {true, GAME_SHOOTING},
                 {true, GAME_TURN_END}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.byKey << " state " << c.state);
        HelloWorldTestAccess::setGameState(_scene, c.state);
        const int soundsBefore = buttonSounds();
        if (c.byKey) {
            EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
        } else {
            press(0);
        }
        auto* overlay = dynamic_cast<UIBtn*>(_scene->getChildByTag(101));
        ASSERT_NE(overlay, nullptr);
        // Lower than the 10 of the questions, so a question is drawn above this overlay.
        EXPECT_EQ(overlay->getLocalZOrder(), 1);
        EXPECT_EQ(overlay->getPosition(), Vec2(160, 240));
        EXPECT_EQ(buttonSounds() - soundsBefore, 1);
        EXPECT_EQ(_scene->getGameState(), GAME_PAUSE);
        // This remembered state is what resume restores a few lines below; the three states tried
        // show that it is not simply set to GAME_READY.
        EXPECT_EQ(_scene->getPrevGameState(), c.state);
        EXPECT_TRUE(_scene->getIsPauseShown());

        // Resume puts the state back as it was before the pause.
        _scene->doBtnItemClicked(overlay, BTN_TAG_RESUME);
        // No ticks() call runs between the click and the checks, so the pool is drained by hand.
        // The overlay pointer must not be used after this.
        AutoreleasePool::getInstance().drain();
        EXPECT_EQ(_scene->getChildByTag(101), nullptr);
        EXPECT_EQ(_scene->getGameState(), c.state);
        EXPECT_FALSE(_scene->getIsPauseShown());
    }
}

// Covers both answers in one run: no closes the question and leaves the application running, after
// which the key can ask again, and yes ends it.
TEST_F(ActionsTest, BackAtTheTitleMenuAsksQuitOnceAndYesEndsTheApplication) {
    HelloWorldTestAccess::setGameState(_scene, GAME_MENU);
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    // Pressed again while the question is open. A second question would make the list {2, 2}.
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    ASSERT_EQ(questionTags(), std::vector<int>{2});
    EXPECT_EQ(questions()[0]->getName(), "POPUP");
    EXPECT_EQ(questions()[0]->getMessage(), "Quit?");

    answer(false);
    EXPECT_TRUE(questions().empty());
    EXPECT_FALSE(Director::getInstance().isEnding());
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    answer(true);
    EXPECT_TRUE(Director::getInstance().isEnding());
}

// The fixture's scene is ready to play, where the back key would open the pause overlay and change
// the state. Both checks would therefore fail if the handler stopped looking at the key code.
TEST_F(ActionsTest, OtherKeysDoNothing) {
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack + 1);
    EXPECT_EQ(_scene->getGameState(), GAME_READY);
    EXPECT_EQ(_scene->getChildByTag(101), nullptr);
}

// Leaves the continue dialog once by key and once by its own button, in two scenes built alike,
// and compares what is left behind.
TEST_F(ActionsTest, BackInTheContinueDoesWhatEndGameDoes) {
    // The defaulted comparison covers every member, so a field added here takes part in the final
    // check without further code.
    struct Outcome {
        int state;
        bool isResultShown, isPauseShown, hasEndGame, hasResult;
        std::string brickHPs;  // after a late continue answer, which must change nothing
        bool operator==(const Outcome&) const = default;
    };
    // Opens the continue dialog, leaves it in the given way, then delivers a late reward and
    // records the scene. It reads _scene at the time of the call, so the second run works on
    // whichever scene _scene points to by then.
    auto outcomeOf = [this](const std::function<void(UIEndGame*)>& leave) {
        _scene->gameOverControlFunc();
        auto* endGame = dynamic_cast<UIEndGame*>(_scene->getChildByTag(102));
        // An ASSERT returns without a value, which does not compile in a lambda that returns an
        // Outcome, so EXPECT is used here.
        EXPECT_NE(endGame, nullptr);
        EXPECT_EQ(_scene->getGameState(), GAME_CONTINUE);
        leave(endGame);
        AutoreleasePool::getInstance().drain();
        // Has to come before the hit points are collected; otherwise a change made by the late
        // reward would not show in the string.
        _scene->successRewardAd(0);
        std::string hps;
        for (Monster* brick : _scene->getBricks()->getBrickList())
            hps += std::to_string(brick->getHp()) + " ";
        return Outcome{_scene->getGameState(),
                       _scene->getIsResultShown(),
                       _scene->getIsPauseShown(),
                       _scene->getChildByTag(102) != nullptr,
                       _scene->getChildByTag(103) != nullptr,
                       hps};
    };

    const Outcome byKey =
        outcomeOf([](UIEndGame*) { EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack); });
    // The hit points are compared with themselves here, so this line checks just the other fields:
    // paused, result screen shown, continue dialog gone. The bricks are checked at the end against
    // the run by button.
    EXPECT_EQ(byKey, (Outcome{GAME_PAUSE, true, false, false, true, byKey.brickHPs}));
    EXPECT_EQ(_scene->getChildByTag(103)->getName(), "RESULTBTN");
    // The name guards against a second result screen.
    HelloWorldTestAccess::setGameState(_scene, GAME_CONTINUE);
    // The state was forced back to GAME_CONTINUE, so the key takes the same way as before although
    // a result screen is already there.
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    int results = 0;
    // Counted by walking the children, because a lookup by tag returns a single node and would
    // hide a duplicate.
    for (Node* child : _scene->getChildren()) results += child->getTag() == 103 ? 1 : 0;
    EXPECT_EQ(results, 1);

    // The two runs compare brick hit points, so the generator is seeded again before the second
    // scene is built and draws its bricks.
    engine::seedRandom(1);
    Director::getInstance().replaceScene(HelloWorld::createScene());
    ticks(1);
    // outcomeOf works on _scene, so it has to be moved to the new scene before the second run.
    _scene = currentScene;
    _scene->doMenuItemClicked(dynamic_cast<UIMenu*>(_scene->getChildByTag(100)), MENU_TAG_START);
    const Outcome byButton =
        outcomeOf([this](UIEndGame* endGame) { _scene->doEndGameItemClicked(endGame, false); });
    EXPECT_EQ(byButton, byKey);
}

// Four ways to leave a game must end in the same place: a new scene at the title menu, reached
// through a transition.
TEST_F(ActionsTest, BackWithAnOverlayOpenAndThePauseOverlaysHomeStartANewGame) {
    const struct {
        const char* name;
        std::function<void(HelloWorld*)> leave;
    } cases[] = {
        {"back over the pause overlay",
         [](HelloWorld* scene) {
             scene->menuCloseCallback(scene->getButtonMenu()->getChildByTag(0));
             EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
         }},
        {"back over the result screen",
         [](HelloWorld* scene) {
             // The first back press turns the continue into the result screen; the second, pressed
             // over that screen, leaves the game.
             HelloWorldTestAccess::setGameState(scene, GAME_CONTINUE);
             EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
             EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
         }},
        {"home", [](HelloWorld* scene) { scene->doBtnItemClicked(nullptr, BTN_TAG_HOME); }},
        {"resume after the result screen",
         [](HelloWorld* scene) {
             HelloWorldTestAccess::setGameState(scene, GAME_CONTINUE);
             EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
             // With the result screen up, resume starts a new game instead of restoring the
             // remembered state as it does from a plain pause.
             scene->doBtnItemClicked(nullptr, BTN_TAG_RESUME);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Kept for comparing addresses. The old scene may be gone once the transition is over, so
        // it is not used after that.
        HelloWorld* old = currentScene;
        PlayerStatus::sharedInstance()->setGameState(0);
        c.leave(old);
        EXPECT_NE(currentScene, old);
        EXPECT_TRUE(Director::getInstance().isInTransition());
        // 0.6 s is 36 frames at 60 per second; one more lets the transition finish.
        ticks(37);  // the 0.6 s zoom-flip
        EXPECT_FALSE(Director::getInstance().isInTransition());
        EXPECT_EQ(currentScene->getGameState(), GAME_MENU);
        _scene = currentScene;
        // Starts the new game so that the next round leaves from a running game again and not from
        // the title menu.
        _scene->doMenuItemClicked(dynamic_cast<UIMenu*>(_scene->getChildByTag(100)), MENU_TAG_START);
        AutoreleasePool::getInstance().drain();
    }
}

TEST_F(ActionsTest, PauseOverlayLeaderboardAndSoundToggle) {
    press(0);
    auto* overlay = dynamic_cast<UIBtn*>(_scene->getChildByTag(101));
    ASSERT_NE(overlay, nullptr);
    // Building a scene already reports a score to the host, so the record is emptied before
    // counting calls.
    HostCallRecord::getInstance().clear();
    _scene->doBtnItemClicked(overlay, BTN_TAG_LEADERBOARD);
    ASSERT_EQ(HostCallRecord::getInstance().getCalls().size(), 1u);
    EXPECT_EQ(HostCallRecord::getInstance().getCalls()[0].method, "showLeaderboards");

    EXPECT_EQ(_scene->getChildByTag(101), overlay);  // it does not close the overlay

    // The argument means "sound off": true mutes effects and music together, false brings both
    // back to full volume.
    _scene->doBtnItemVolumn(true);
    EXPECT_TRUE(PlayerStatus::sharedInstance()->getIsSoundOff());
    EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 0.0f);
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 0.0f);
    _scene->doBtnItemVolumn(false);
    EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsSoundOff());
    EXPECT_EQ(AudioEngine::getInstance().getEffectsVolume(), 1.0f);
    EXPECT_EQ(AudioEngine::getInstance().getBackgroundMusicVolume(), 1.0f);
}

// Sharing takes two steps: the click asks for a picture, and the host is called once a frame has
// been drawn. The three places that offer sharing must behave alike.
TEST_F(ActionsTest, ShareFromThePauseOverlayTheTitleMenuAndTheResultScreenAfterTheCapture) {
    const struct {
        const char* name;
        std::function<void(HelloWorld*)> share;
    } cases[] = {
        {"pause overlay", [](HelloWorld* scene) { scene->doBtnItemClicked(nullptr, BTN_TAG_SHARE); }},
        {"title menu", [](HelloWorld* scene) { scene->doMenuItemClicked(nullptr, MENU_TAG_SHARE); }},
        {"result screen", [](HelloWorld* scene) { scene->doResultItemClicked(nullptr, RESULT_TAG_SHARE); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HostCallRecord::getInstance().clear();
        clearLog();
        c.share(_scene);
        EXPECT_TRUE(HostCallRecord::getInstance().getCalls().empty());  // not before the picture is taken
        // Draws the frame that completes the capture. Until then the host's record has to stay
        // empty.
        Director::getInstance().drawFrame();
        const std::string path = (_dataDir / "screenshot1.png").string();
        // The scene logs the text and the path with no space between them.
        EXPECT_EQ(getLogLines().back(), "screen shot" + path);
        ASSERT_EQ(HostCallRecord::getInstance().getCalls().size(), 1u);
        const HostCall& call = HostCallRecord::getInstance().getCalls()[0];
        EXPECT_EQ(call.method, "showShareView");
        // In JNI notation: two strings and an int, returning nothing. It has to agree with the
        // three arguments checked next.
        EXPECT_EQ(call.signature, "(Ljava/lang/String;Ljava/lang/String;I)V");
        ASSERT_EQ(call.args.size(), 3u);
        EXPECT_EQ(call.args[0], NativeArgument(StoreLink::get()));
        // The null backend takes no picture: the share goes out with no file.
        EXPECT_EQ(call.args[1], NativeArgument(std::string()));
        // Pins the type but leaves the value open.
        EXPECT_TRUE(std::holds_alternative<int>(call.args[2]));
    }
    // A picture that was taken goes with its path.
    HostCallRecord::getInstance().clear();
    // Called directly, since the null backend cannot report a successful capture.
    _scene->afterCaptured(true, "/pictures/screenshot1.png");
    ASSERT_EQ(HostCallRecord::getInstance().getCalls().size(), 1u);
    EXPECT_EQ(HostCallRecord::getInstance().getCalls()[0].args[1],
              NativeArgument("/pictures/screenshot1.png"));
}

TEST_F(ActionsTest, SkipWhileShownHidesTheButtonAndRecallsTheBalls) {
    drag(100, 300, 130, 270);
    // With one ball every four ticks, starting at the first, five of the ten are out by now, so
    // the recall also has to end a release that is still going on.
    ticks(20);
    _scene->getSkipItem()->setVisible(true);
    press(4);
    EXPECT_FALSE(_scene->getSkipItem()->isVisible());
    // The button's callback leaves the recall to the frame loop, and one frame is enough to end
    // the turn.
    ticks(1);
    EXPECT_EQ(_scene->getGameState(), GAME_TURN_END);
}

TEST_F(ActionsTest, DestroyFreezesTheVolleyNoLetsItFlyOnYesBurstsItAndTheTurnEnds) {
    drag(100, 300, 130, 270);  // fires up and to the left
    ASSERT_EQ(_scene->getGameState(), GAME_SHOOTING);
    // The tenth ball leaves at tick 37 (1 + 9 · 4), so 45 ticks cover the whole release.
    ticks(45);  // all ten balls are out, none back yet
    ASSERT_FALSE(_scene->getBallCountLabel()->isVisible());
    press(3);
    ASSERT_EQ(questionTags(), std::vector<int>{1});
    // Copies the positions, so that a later call can be compared with an earlier one.
    auto positions = [this] {
        std::vector<Vec2> out;
        for (BallUnit* ball : _scene->getBalls()->getBallList())
            out.push_back(ball->getSprite()->getPosition());
        return out;
    };
    const std::vector<Vec2> frozen = positions();
    ticks(10);
    // Compared exactly: while the question is open, no ball may move even by a rounding error.
    EXPECT_EQ(positions(), frozen);

    answer(false);
    EXPECT_EQ(_scene->getGameState(), GAME_SHOOTING);
    EXPECT_TRUE(questions().empty());
    ticks(1);
    EXPECT_NE(positions(), frozen);

    press(3);
    answer(true);
    // The burst waits 0.1 s after the answer.
    const int fired = _scene->getFiredBallCount();
    ASSERT_EQ(fired, 10);
    bool isBurst = false;
    // 0.1 s is 6 frames at 60 per second, with one to spare. The flag starts true on each tick and
    // falls as soon as one ball is not at the parking place, so the loop ends when the whole
    // volley has burst.
    for (int t = 0; t < 7 && !isBurst; ++t) {
        ticks(1);
        isBurst = true;
        for (BallUnit* ball : _scene->getBalls()->getBallList()) {
            isBurst = isBurst && ball->getSprite()->getPosition() == Vec2(-300, -300);
        }
    }
    EXPECT_TRUE(isBurst);
    // Bursting moves the balls away but does not end the turn; the frame loop still has to collect
    // them.
    EXPECT_EQ(_scene->getGameState(), GAME_SHOOTING);
    // The limit of 200 ticks turns a volley that does not end into a failed check instead of an
    // endless loop.
    for (int t = 0; t < 200 && _scene->getGameState() == GAME_SHOOTING; ++t) ticks(1);
    // The frame loop collected every burst ball and advanced the turn.
    EXPECT_EQ(_scene->getGameState(), GAME_TURN_END);
    EXPECT_TRUE(_scene->getBalls()->getBallList().empty());
    EXPECT_EQ(_scene->getBrickHP(), 11);
    EXPECT_EQ(PlayerStatus::sharedInstance()->getScore(), 2);
}

// Saying yes only requests the advertisement. Scene and state stay as they are, so the answer
// itself does not load the saved game.
TEST_F(ActionsTest, ResumeYesAsksTheHostForTheKindOneAdvertisementAndNothingElse) {
    // Without a saved game the button shows a toast and there would be no question to answer.
    saveNow();
    press(2);
    // Emptied after the press, so that the calls counted are those made by the answer.
    HostCallRecord::getInstance().clear();
    answer(false);
    EXPECT_TRUE(HostCallRecord::getInstance().getCalls().empty());

    press(2);
    answer(true);
    ASSERT_EQ(HostCallRecord::getInstance().getCalls().size(), 1u);
    const HostCall& call = HostCallRecord::getInstance().getCalls()[0];
    EXPECT_EQ(call.method, "showRewardAd");
    EXPECT_EQ(call.signature, "(I)V");
    EXPECT_EQ(call.args, std::vector<NativeArgument>{1});
    EXPECT_EQ(currentScene, _scene);
    EXPECT_EQ(_scene->getGameState(), GAME_READY);
    EXPECT_TRUE(questions().empty());
}
