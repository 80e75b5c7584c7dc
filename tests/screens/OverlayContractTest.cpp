// What every overlay and dialog promises the game scene, whichever it is: it claims every touch while it
// is up, a leaving button lifts it off the top for 0.8 s before the answer is heard once, touches during
// that lift change nothing, the listener may strip and drop it while it reports, and a stripped overlay
// answers nothing.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "ScreensTestSupport.h"
#include "dialogs/UIEndGame.h"
#include "dialogs/UIPopUp.h"
#include "engine/scene/Scene.h"
#include "persistence/PlayerStatus.h"
#include "screens/UIBtn.h"
#include "screens/UIMenu.h"
#include "screens/UIResult.h"

using namespace engine;
using namespace overlay_test;
using screens_test::ScreensTest;

namespace {

/** 0.8 s of 1/60 s ticks. */
constexpr int kLeaveTicks = 48;

/** Where the overlay stood each time its listener heard from it; what the listener does then. */
struct Reports {
    // Its size doubles as the number of reports heard, so a report that has no place of its own
    // must still add an entry.
    std::vector<Vec2> positions;
    std::function<void(Node*)> onReport;
    void record(Node* overlay) {
        // The place is read before the callback runs, because the callback may take the overlay
        // out of the scene and end its life.
        positions.push_back(overlay->getPosition());
        if (onReport) onReport(overlay);
    }
};

/** The children of `parent` with these tags, in this order. */
std::vector<Node*> byTags(Node* parent, std::initializer_list<int> tags) {
    std::vector<Node*> found;
    // A missing tag leaves a null in the list rather than shortening it; placesOf turns that null
    // into a test failure.
    for (int tag : tags) found.push_back(parent->getChildByTag(tag));
    return found;
}

// ---- each overlay as the game opens it: its listener, its buttons, and those that take it away

struct PopUpOverlay {
    using Overlay = UIPopUp;
    struct Listener : UIPopUpDelegate, Reports {
        void doPopUpItemClicked(UIPopUp* popUp, bool) override { record(popUp); }
    };
    // Must match the name the event dispatcher's input record gives as the claimer of a touch.
    static constexpr const char* kClass = "UIPopUp";
    // The settle time has to outlast the entrance, or a test would measure button places that are
    // still moving; 30 ticks of 1/60 s are 0.5 s.
    static constexpr int kTag = 3, kZOrder = 10, kSettleTicks = 30;
    static UIPopUp* create() { return UIPopUp::create("Quit?"); }
    static void enter(UIPopUp* popUp) { popUp->scaleAnimation(); }
    static std::vector<Node*> buttons(UIPopUp* popUp) {
        return byTags(popUp->getPanel(), {UIPopUp::kNoButtonTag, UIPopUp::kYesButtonTag});
    }
    static std::vector<Node*> leavingButtons(UIPopUp* popUp) { return buttons(popUp); }
};

// Both of this dialog's buttons answer and take it away, so the two button lists are the same, as
// with the pop-up.
struct EndGameOverlay {
    using Overlay = UIEndGame;
    struct Listener : UIEndGameDelegate, Reports {
        void doEndGameItemClicked(UIEndGame* endGame, bool) override { record(endGame); }
    };
    static constexpr const char* kClass = "UIEndGame";
    static constexpr int kTag = 102, kZOrder = 1, kSettleTicks = 40;
    static UIEndGame* create() { return UIEndGame::create(); }
    static void enter(UIEndGame* endGame) { endGame->scaleAnimation(); }
    static std::vector<Node*> buttons(UIEndGame* endGame) {
        return byTags(endGame->getPanel(), {UIEndGame::kEndButtonTag, UIEndGame::kContinueButtonTag});
    }
    static std::vector<Node*> leavingButtons(UIEndGame* endGame) { return buttons(endGame); }
};

// The overlay whose buttons differ most: two take it away, while the leaderboard, share and sound
// buttons leave it standing. The second list must therefore stay a strict part of the first.
struct PauseOverlay {
    using Overlay = UIBtn;
    struct Listener : UIBtnDelegate, Reports {
        void doBtnItemClicked(UIBtn* overlay, BTN_TAG) override { record(overlay); }
        void doBtnItemEndShowBannder() override {}
        // The sound toggle's report is one too.
        void doBtnItemVolumn(bool) override { positions.push_back(Vec2(-1, -1)); }
    };
    static constexpr const char* kClass = "UIBtn";
    static constexpr int kTag = 101, kZOrder = 1, kSettleTicks = 40;
    static UIBtn* create() { return UIBtn::create(17, 230, "Zantic"); }
    static void enter(UIBtn* overlay) { overlay->jumpAnimation(); }
    static std::vector<Node*> buttons(UIBtn* overlay) {
        std::vector<Node*> all = byTags(overlay->getButtonPanel(),
                                        {BTN_TAG_HOME, BTN_TAG_RESUME, BTN_TAG_LEADERBOARD, BTN_TAG_SHARE});
        // The toggle hangs under the bottom bar, not the button panel, so a search of the panel by
        // tag would not find it.
        all.push_back(overlay->getBottomBar()->getChildByTag(UIBtn::kSoundToggleTag));
        return all;
    }
    static std::vector<Node*> leavingButtons(UIBtn* overlay) {
        return byTags(overlay->getButtonPanel(), {BTN_TAG_HOME, BTN_TAG_RESUME});
    }
};

// The entrance hook is empty here, so the settle ticks alone carry the menu to its resting place.
struct TitleMenuOverlay {
    using Overlay = UIMenu;
    struct Listener : UIMenuDelegate, Reports {
        void doMenuItemClicked(UIMenu* menu, MENU_TAG) override { record(menu); }
    };
    static constexpr const char* kClass = "UIMenu";
    static constexpr int kTag = 100, kZOrder = 1, kSettleTicks = 60;
    static UIMenu* create() { return UIMenu::create(); }
    static void enter(UIMenu*) {}  // the menu moves in by itself
    static std::vector<Node*> buttons(UIMenu* menu) {
        return byTags(menu->getButtonPanel(),
                      {UIMenu::kStartButtonTag, UIMenu::kLeaderboardButtonTag, UIMenu::kShareButtonTag});
    }
    static std::vector<Node*> leavingButtons(UIMenu* menu) {
        return byTags(menu->getButtonPanel(), {UIMenu::kStartButtonTag});
    }
};

// Only retry takes the result away; the other two buttons belong in the full list so that the
// leave test also touches them.
struct ResultOverlay {
    using Overlay = UIResult;
    struct Listener : UIResultDelegate, Reports {
        void doResultItemClicked(UIResult* result, RESULT_TAG) override { record(result); }
    };
    static constexpr const char* kClass = "UIResult";
    static constexpr int kTag = 103, kZOrder = 1, kSettleTicks = 60;
    static UIResult* create() { return UIResult::create(12, 30, "Game Result"); }
    static void enter(UIResult* result) { result->jumpAnimation(); }
    static std::vector<Node*> buttons(UIResult* result) {
        return byTags(result->getButtonPanel(), {UIResult::kRetryButtonTag, UIResult::kLeaderboardButtonTag,
                                                 UIResult::kShareButtonTag});
    }
    static std::vector<Node*> leavingButtons(UIResult* result) {
        return byTags(result->getButtonPanel(), {UIResult::kRetryButtonTag});
    }
};

// Runs each contract test once for every overlay kind in the type list. A kind supplies the
// overlay and listener types, the constants, and the hooks that create it, start its entrance and
// find its buttons; a new overlay joins the contract by supplying the same set and being added to
// the list.
template <class Kind>
class OverlayContractTest : public ScreensTest {
  protected:
    using Overlay = typename Kind::Overlay;
    using Listener = typename Kind::Listener;

    void TearDown() override {
        // The player record is shared and outlives the test, so a sound toggle tapped here could
        // otherwise leave the next test muted.
        PlayerStatus::sharedInstance()->setIsSoundOff(false);
        ScreensTest::TearDown();
    }

    /** Opened as the game opens it, its entrance over and nothing played yet. */
    Overlay* open(Listener* listener) {
        Overlay* overlay = show(Kind::create(), listener, Kind::kTag, Kind::kZOrder);
        Kind::enter(overlay);
        tick(Kind::kSettleTicks);
        // Button sounds are counted from this point, so anything the entrance played must be
        // forgotten before a test expects exactly one.
        AudioEngine::getInstance().clearRecord();
        return overlay;
    }
    /** Where each node stands in the world now. */
    static std::vector<Vec2> placesOf(const std::vector<Node*>& nodes) {
        // These are copies taken at one moment and do not follow a moving overlay. A null node
        // fails the test and is skipped, so the result can be shorter than the input.
        std::vector<Vec2> places;
        for (Node* node : nodes) {
            EXPECT_NE(node, nullptr);
            if (node != nullptr)
                places.push_back(node->getParent()->convertToWorldSpace(node->getPosition()));
        }
        return places;
    }
    static void tapAt(const Vec2& where) { tap(where, where); }
    static std::string lastClaimer() {
        // Needs at least one touch on record, so call it only after a tap.
        return EventDispatcher::getInstance().getInputRecord().back().claimedBy;
    }
};

using OverlayKinds =
    ::testing::Types<PopUpOverlay, EndGameOverlay, PauseOverlay, TitleMenuOverlay, ResultOverlay>;
TYPED_TEST_SUITE(OverlayContractTest, OverlayKinds);

TYPED_TEST(OverlayContractTest, NothingBelowHearsATouchWhileItIsUpLeavingOrBack) {
    // Stands at z-order 0, under the overlays' 1 or 10, and counts the touches that get past them.
    auto* below = createAutoreleased<TouchProbe>();
    this->_scene->addChild(below, 0);
    typename TestFixture::Listener listener;
    auto* overlay = this->open(&listener);
    const Vec2 corners[] = {
        this->visibleOrigin(), this->visibleOrigin() + Vec2(this->visibleSize().width, 0),
        this->visibleOrigin() + Vec2(this->visibleSize().width, this->visibleSize().height)};
    for (const Vec2& corner : corners) this->tapAt(corner);
    this->tapAt(this->placesOf(TypeParam::leavingButtons(overlay)).front());
    // With 20 of the 48 leave ticks gone the overlay is partly lifted off the centre, yet must
    // still claim a tap there.
    this->tick(20);
    this->tapAt(this->visibleCentre());
    EXPECT_EQ(this->lastClaimer(), TypeParam::kClass);
    // 20 + 48 = 68 ticks since the press, so the leave is over and the overlay is back in place.
    this->tick(kLeaveTicks);
    this->tapAt(corners[0]);
    EXPECT_EQ(this->lastClaimer(), TypeParam::kClass);
    EXPECT_EQ(below->began, 0);
}

TYPED_TEST(OverlayContractTest, ALeavingButtonLiftsItForTheLeaveThenItIsHeardOnceAndComesBackToAnswerAgain) {
    this->useFrame(Size(480, 800));  // a visible width and origin other than the design's
    const float H = this->visibleSize().height;
    // Starts at 1 so that the first pass can open an overlay and learn the real number: the pop-up
    // then gets two passes, the result screen one.
    std::size_t leavingCount = 1;
    for (std::size_t which = 0; which < leavingCount; ++which) {
        SCOPED_TRACE(which);
        typename TestFixture::Listener listener;
        auto* overlay = this->open(&listener);
        const std::vector<Vec2> leaving = this->placesOf(TypeParam::leavingButtons(overlay));
        leavingCount = leaving.size();
        const Vec2 home = overlay->getPosition();
        this->tapAt(leaving[which]);
        EXPECT_EQ(this->buttonSoundCount(), 1u);
        // Stops one tick short of the report, so the single tick that follows must bring both the
        // report and the return home.
        this->followLeaveJumpToItsLastTick(overlay, home);
        EXPECT_TRUE(listener.positions.empty());
        this->tick();
        ASSERT_EQ(listener.positions.size(), 1u);
        EXPECT_EQ(listener.positions[0], Vec2(home.x, home.y + H)) << "heard at the top of the lift";
        // The listener saw the overlay one visible height up, but after the same tick it is home:
        // it is put back once the report has been made.
        EXPECT_EQ(overlay->getPosition(), home);
        EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);

        // The places measured before the first leave still hit, because the overlay came back to
        // exactly where it was. The counts below are totals over both presses.
        this->tapAt(leaving[which]);
        this->tick(kLeaveTicks);
        EXPECT_EQ(listener.positions.size(), 2u);
        EXPECT_EQ(this->buttonSoundCount(), 2u);
        // Goes before this pass's listener leaves scope, and leaves the scene clear for the next
        // pass's overlay with the same tag.
        overlay->removeFromParent();
    }
}

TYPED_TEST(OverlayContractTest, TouchesDuringTheLeaveChangeNothing) {
    typename TestFixture::Listener listener;
    auto* overlay = this->open(&listener);
    const Vec2 home = overlay->getPosition();
    const std::vector<Vec2> buttons = this->placesOf(TypeParam::buttons(overlay));
    this->tapAt(this->placesOf(TypeParam::leavingButtons(overlay)).front());
    ASSERT_EQ(this->buttonSoundCount(), 1u);
    // Every button, touched where it passes under the finger on the way up, and a press left on it.
    for (int t = 0; t < kLeaveTicks - 1; ++t) {
        // The buttons were measured at rest, so adding the distance travelled finds them again at
        // this tick; at t = 0 it is zero and the touch repeats the first press.
        const Vec2 lift = overlay->getPosition() - home;
        for (const Vec2& button : buttons) {
            this->tapAt(button + lift);
            // Pressed on the button but released at the corner of the visible area, which must not
            // count as a press either.
            this->tap(button + lift, this->visibleOrigin());
        }
        this->tick();
    }
    EXPECT_EQ(this->buttonSoundCount(), 1u);
    EXPECT_TRUE(listener.positions.empty());
    // Long enough to expose a second leave: one started by the last touches, after 46 ticks, would
    // end at tick 94, and 47 + 48 = 95 ticks have run by now.
    this->tick(kLeaveTicks);
    EXPECT_EQ(listener.positions.size(), 1u);
}

TYPED_TEST(OverlayContractTest, TheListenerMayStripAndDropItWhileItIsHeard) {
    typename TestFixture::Listener listener;
    // What the game scene does with an overlay that has done its work.
    listener.onReport = [](Node* overlay) {
        overlay->removeAllChildren();
        overlay->removeFromParent();
    };
    auto* overlay = this->open(&listener);
    this->tapAt(this->placesOf(TypeParam::leavingButtons(overlay)).front());
    // Taken after the press, so what the leave itself created is already in the count and the drop
    // below comes from what was freed.
    const long before = Ref::getLiveObjectCount();
    this->tick(kLeaveTicks);
    ASSERT_EQ(listener.positions.size(), 1u);
    EXPECT_EQ(this->_scene->getChildByTag(TypeParam::kTag), nullptr);
    EXPECT_LT(Ref::getLiveObjectCount(), before) << "the overlay and its tree are gone";
    // Gives anything still scheduled for the freed overlay a chance to run and show itself.
    this->tick(5);
}

TYPED_TEST(OverlayContractTest, StrippedItStillClaimsTouchesButAnswersNothing) {
    typename TestFixture::Listener listener;
    auto* overlay = this->open(&listener);
    // Must be measured before the strip, since the buttons are gone afterwards.
    const std::vector<Vec2> buttons = this->placesOf(TypeParam::buttons(overlay));
    overlay->removeAllChildren();
    this->tick(3);  // the panels are freed; nothing may reach them
    for (const Vec2& button : buttons) this->tapAt(button);
    // Starting the entrance must also be harmless once the panels it would move are gone.
    TypeParam::enter(overlay);
    // 48 + 12 = 60 ticks cover a full leave and the longest settle time, so a late answer would
    // have been heard.
    this->tick(kLeaveTicks + 12);
    EXPECT_TRUE(listener.positions.empty());
    EXPECT_EQ(this->buttonSoundCount(), 0u);
    EXPECT_EQ(this->lastClaimer(), TypeParam::kClass);
}

}  // namespace
