// The continue dialog: layout on several screen shapes, the entrance, which touches answer, the leave move
// and what the listener may do to the dialog when it hears the answer.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "dialogs/UIEndGame.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "tests/screens/ScreensTestSupport.h"

using namespace engine;
using namespace overlay_test;
using screens_test::ScreensTest;

namespace {

// Drives the continue dialog through simulated touches and clock ticks, and checks what it reports
// to its delegate. A test opens the dialog, lets the entrance run out, taps places computed from
// the visible size, then ticks through the leave move at whose end the answer arrives. The dialog
// remembers the last button a touch began on, and much of the touch testing concerns that memory.
// RecordingDelegate keeps the answers and can run a handler in the middle of the report.
constexpr int kDialogTag = 102;
/** 0.8 s of 1/60 s ticks. */
constexpr int kLeaveTicks = 48;

// Stores each answer together with where the dialog stood when it was reported, which shows
// whether the report comes before or after the dialog returns to its place.
class RecordingDelegate : public UIEndGameDelegate {
  public:
    struct Call {
        bool continueChosen;
        Vec2 dialogPosition;
    };
    void doEndGameItemClicked(UIEndGame* endGame, bool continueChosen) override {
        // Recorded before onCall runs, because the handler may remove the dialog and leave the
        // pointer unusable.
        calls.push_back({continueChosen, endGame->getPosition()});
        if (onCall) onCall(endGame, continueChosen);
    }
    std::vector<Call> calls;
    std::function<void(UIEndGame*, bool)> onCall;
};

/** Places to touch on a settled dialog. */
enum class Place { End, Continue, Between, Title, Backdrop, ContinueTopEdge, AboveEnd };

class UIEndGameTest : public ScreensTest {
  protected:
    /** A dialog opened the way game over opens it. */
    UIEndGame* openDialog(UIEndGameDelegate* delegate = nullptr) {
        UIEndGame* endGame = show(UIEndGame::create(), delegate, kDialogTag);
        endGame->scaleAnimation();
        return endGame;
    }
    /** Opened, with the entrance over and nothing played yet. */
    UIEndGame* openSettled(UIEndGameDelegate* delegate = nullptr) {
        UIEndGame* endGame = openDialog(delegate);
        // The entrance takes 30 ticks, 6 to stretch and 24 to settle, so 40 leaves a margin.
        tick(40);
        // Sound counts in the tests start from zero at this point.
        AudioEngine::getInstance().clearRecord();
        return endGame;
    }

    /** World location of a place on a settled dialog standing at the centre. */
    Vec2 at(Place place) const {
        const float W = visibleSize().width;
        const float H = visibleSize().height;
        // The panel stands 20 above the centre and is 0.8 W high, with the buttons a sixth of that
        // height below its middle. For W = 320 the panel is 256 high, so the button row lies 20 -
        // 42.67 = -22.67 from the centre.
        const Vec2 buttons = visibleCentre() + Vec2(0, 20 - 0.8f * W / 6);
        switch (place) {
            case Place::End:
                return buttons + Vec2(-60, 0);
            case Place::Continue:
                return buttons + Vec2(60, 0);
            case Place::Between:
                // The buttons are 100 wide at x = -60 and 60, so they cover -110 to -10 and 10 to
                // 110. The middle falls in the gap of 20 between them.
                return buttons;
            case Place::Title:
                // The title sits a quarter of the panel height above the panel's middle: 0.8 W / 4
                // = 0.2 W.
                return visibleCentre() + Vec2(0, 20 + 0.2f * W);
            case Place::Backdrop:
                // Five units above the bottom of the visible area, below the panel's lower edge.
                // For a 320x480 area that is -235, while the panel ends at 20 - 128 = -108.
                return visibleCentre() + Vec2(0, -H / 2 + 5);
            case Place::ContinueTopEdge:
                // Continue is 80 high and reaches 40 up from its middle, so 39 is just inside.
                return buttons + Vec2(60, 39);
            case Place::AboveEnd:
                // End is 50 high and reaches 25 up from its middle, so 30 is just outside, though
                // the same height would still hit Continue.
                return buttons + Vec2(-60, 30);
        }
        // Reached only by a value that is not one of the enumerators, since each case above
        // returns.
        return Vec2();
    }
    void tap(Place began, Place ended, const Vec2& offset = Vec2()) {
        // The class name is needed: this overload hides the base class's tap, which takes world
        // locations.
        ScreensTest::tap(at(began) + offset, at(ended) + offset);
    }
};

TEST_F(UIEndGameTest, BuildsTheLayoutOnEveryScreenShape) {
    for (const ScreenShape& frame : kScreenShapes) {
        SCOPED_TRACE(frame);
        // Must come before create(), since the dialog takes its measurements from the visible
        // size.
        useFrame(frame.pixels);
        ASSERT_EQ(visibleSize(), frame.visible);
        const float W = visibleSize().width;
        UIEndGame* endGame = UIEndGame::create();
        ASSERT_NE(endGame, nullptr);
        EXPECT_FALSE(endGame->getIsEnd());
        EXPECT_EQ(endGame->getDelegate(), nullptr);

        const std::vector<Node*>& children = endGame->getChildren();
        ASSERT_EQ(children.size(), 2u);
        expectBackdrop(children[0], visibleSize());

        DrawNode* panel = endGame->getPanel();
        ASSERT_EQ(children[1], panel);
        const float ph = 0.8f * W;
        EXPECT_EQ(panel->getPosition(), Vec2(0, 20));
        EXPECT_EQ(panel->getContentSize(), Size(W, ph));
        EXPECT_EQ(panel->getLineWidth(), 2.0f);
        // Bounds are in the panel's own coordinates, centred on its origin. For W = 320 they run
        // from -160 to 160 across and from -128 to 128 up.
        expectBounds(boundsOf(panel, UIEndGame::kPanelColor), -W / 2, -0.4f * W, W / 2, 0.4f * W);

        // Title first, so the hit test meets it before the buttons.
        const std::vector<Node*>& items = panel->getChildren();
        ASSERT_EQ(items.size(), 3u);
        expectLabel(items[0], "Continue?", "fonts/Marker Felt.ttf", 40, Color4B::WHITE, Vec2(0, ph / 4));

        struct Button {
            int tag;
            Size size;
            float x;
            Color4B fill, border;
            const char *caption, *font;
            float fontSize;
            Color4B captionColor;
        } buttons[] = {
            {1,
             {100, 50},
             -60,
             {86, 50, 82, 255},
             {210, 12, 187, 255},
             "End Game",
             "fonts/arial.ttf",
             16,
             Color4B::WHITE},
            {2,
             {100, 80},
             60,
             {126, 128, 91, 255},
             {231, 243, 6, 255},
             "Retry\nchance",
             "fonts/Marker Felt.ttf",
             24,
             {208, 234, 230, 255}},
        };
        for (std::size_t i = 0; i < 2; ++i) {
            const Button& b = buttons[i];
            SCOPED_TRACE(b.caption);
            // Skips the title at index 0, so i = 0 is End and i = 1 is Continue.
            Node* button = items[1 + i];
            expectButton(button, b.tag, b.size, Vec2(b.x, -ph / 6), b.fill, b.border);
            ASSERT_EQ(button->getChildrenCount(), 1u);
            expectLabel(button->getChildren()[0], b.caption, b.font, b.fontSize, b.captionColor, Vec2(0, 0));
        }
        auto* twoLines = static_cast<Label*>(items[2]->getChildren()[0]);
        EXPECT_EQ(twoLines->getHorizontalAlignment(), TextHAlignment::CENTER);
        EXPECT_GT(twoLines->getContentSize().height, 1.5f * 24);  // the line break is a real one
        // The dialog was never added to a parent, so draining the pool lets it go before the next
        // shape is set up.
        AutoreleasePool::getInstance().drain();
    }
}

// The panel's vertical scale jumps to 0.8 at once, reaches 1.2 after 6 ticks (0.1 s) and returns
// to 1 over the next 24 (0.4 s). The check after 12 of those 24 asks only for a value strictly
// between, so it does not tie the test to one easing curve. The horizontal scale is 1 at both
// ends.
TEST_F(UIEndGameTest, EntranceSquashesThePanelThenStretchesAndSettles) {
    UIEndGame* endGame = openDialog();
    DrawNode* panel = endGame->getPanel();
    EXPECT_EQ(panel->getScaleY(), 0.8f);
    EXPECT_EQ(panel->getScaleX(), 1.0f);
    tick(6);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 1.2f);
    tick(12);
    EXPECT_GT(panel->getScaleY(), 1.0f);
    EXPECT_LT(panel->getScaleY(), 1.2f);
    tick(12);
    EXPECT_EQ(panel->getScaleY(), 1.0f);
    EXPECT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    // The entrance moves only the panel, so the dialog is not taken for leaving.
    EXPECT_EQ(endGame->getNumberOfRunningActions(), 0u);
}

// A touch that begins on a button replaces the remembered one; a touch that begins elsewhere
// leaves it alone. The answer is given only if the touch then ends on the remembered button.
// Before any button was touched Continue counts as remembered, which is why "between to continue"
// answers and "between to end" does not. In "end remembered", the first tap stores End and ends in
// the gap; the second starts on the backdrop and ends on End, so it answers false.
TEST_F(UIEndGameTest, AnswersOnlyWhenTheTouchEndsOnTheButtonTheLastButtonTouchBeganOn) {
    using Tap = std::pair<Place, Place>;
    struct Case {
        const char* name;
        std::vector<Tap> taps;
        std::vector<bool> answers;  // true: continue
    } cases[] = {
        {"end to end", {{Place::End, Place::End}}, {false}},
        {"continue to continue", {{Place::Continue, Place::Continue}}, {true}},
        {"end to continue", {{Place::End, Place::Continue}}, {}},
        {"continue to end", {{Place::Continue, Place::End}}, {}},
        {"between to continue", {{Place::Between, Place::Continue}}, {true}},
        {"between to end", {{Place::Between, Place::End}}, {}},
        {"title to continue", {{Place::Title, Place::Continue}}, {true}},
        {"backdrop to end", {{Place::Backdrop, Place::End}}, {}},
        {"to the title or backdrop", {{Place::End, Place::Title}, {Place::Continue, Place::Backdrop}}, {}},
        {"end remembered", {{Place::End, Place::Between}, {Place::Backdrop, Place::End}}, {false}},
        {"last button wins",
         {{Place::End, Place::Between}, {Place::Continue, Place::Between}, {Place::Between, Place::Continue}},
         {true}},
        {"continue is 80 tall", {{Place::ContinueTopEdge, Place::ContinueTopEdge}}, {true}},
        {"end is 50 tall", {{Place::End, Place::AboveEnd}}, {}},
        {"answered twice", {{Place::Continue, Place::Continue}, {Place::End, Place::End}}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        UIEndGame* endGame = openSettled(&delegate);
        for (const Tap& t : c.taps) {
            tap(t.first, t.second);
            // One tick more than the leave move needs, so the dialog is back in place before the
            // next tap aims at it.
            tick(kLeaveTicks + 1);
        }
        // Has to stop the test on a wrong count, because the loop below indexes both lists.
        ASSERT_EQ(delegate.calls.size(), c.answers.size());
        for (std::size_t i = 0; i < c.answers.size(); ++i)
            EXPECT_EQ(delegate.calls[i].continueChosen, c.answers[i]);
        EXPECT_EQ(buttonSoundCount(), c.answers.size());
        // The total equals the number of button sounds, so no other effect was played, and a touch
        // that gives no answer stays silent.
        EXPECT_EQ(AudioEngine::getInstance().getEffectRecord().size(), c.answers.size());
        EXPECT_EQ(endGame->getPosition(), visibleCentre());
        // Taken out before the delegate, which lives only for this pass of the loop, goes out of
        // scope. It also keeps the dialog from catching the next case's touches.
        endGame->removeFromParent();
    }
}

TEST_F(UIEndGameTest, ContinueLeavesUpwardFor48TicksReportsThenStandsLiveWhereItWas) {
    useFrame(Size(480, 800));  // a visible width and origin other than the design's
    RecordingDelegate delegate;
    UIEndGame* endGame = openSettled(&delegate);
    const Vec2 home = endGame->getPosition();
    const float H = visibleSize().height;

    tap(Place::Continue, Place::Continue);
    ASSERT_EQ(AudioEngine::getInstance().getEffectRecord().size(), 1u);
    expectLastSound("sounds/button.mp3");
    // Ends one tick short of the whole move, so the next single tick must bring the report.
    followLeaveJumpToItsLastTick(endGame, home);
    EXPECT_TRUE(delegate.calls.empty());
    tick();
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_TRUE(delegate.calls[0].continueChosen);
    // The report comes while the dialog is still one visible height above its place; the return
    // follows it.
    EXPECT_EQ(delegate.calls[0].dialogPosition, Vec2(home.x, home.y + H));

    // Back where it stood, unchanged, still the scene's question and still answering.
    EXPECT_EQ(endGame->getPosition(), home);
    EXPECT_EQ(endGame->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(_scene->getChildByTag(kDialogTag), endGame);
    EXPECT_EQ(endGame->getChildrenCount(), 2u);
    EXPECT_FALSE(endGame->getIsEnd());
    // Begins on no button, so this answers only because Continue is still remembered after the
    // first round.
    tap(Place::Between, Place::Continue);
    tick(kLeaveTicks);
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_TRUE(delegate.calls[1].continueChosen);
    EXPECT_EQ(buttonSoundCount(), 2u);
}

TEST_F(UIEndGameTest, TheEndAnswerHeardOutsideTheLeaveMayDropTheDialog) {
    RecordingDelegate delegate;
    // What the scene does with the end answer.
    delegate.onCall = [](UIEndGame* endGame, bool continueChosen) {
        if (continueChosen) return;
        endGame->removeAllChildren();
        endGame->removeFromParent();
    };
    // Reported outside the leave move, the scene is the dialog's only owner when the handler drops it.
    UIEndGame* direct = openSettled(&delegate);
    // Begins on End and finishes in the gap: End is remembered, but no leave move starts.
    tap(Place::End, Place::Between);
    // Called directly, so no running action keeps the dialog alive while the handler removes it.
    // The pointer is not used after this line, because the dialog may already be destroyed.
    direct->jumpCallback(nullptr);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_FALSE(delegate.calls[0].continueChosen);
    EXPECT_EQ(_scene->getChildByTag(kDialogTag), nullptr);
}

TEST_F(UIEndGameTest, WithoutDelegateTheDialogLeavesAndComesBackWithoutEffect) {
    UIEndGame* endGame = openSettled();
    const Vec2 home = endGame->getPosition();
    tap(Place::End, Place::End);
    // The single action is the leave move, which runs on the dialog itself and not on its panel.
    EXPECT_EQ(endGame->getNumberOfRunningActions(), 1u);
    tick(kLeaveTicks);
    EXPECT_EQ(endGame->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(endGame->getPosition(), home);
    EXPECT_EQ(_scene->getChildByTag(kDialogTag), endGame);
    EXPECT_TRUE(endGame->getIsEnd());
    tap(Place::Continue, Place::Continue);
    // Both taps sounded, and the record was not cleared in between.
    EXPECT_EQ(buttonSoundCount(), 2u);
    // No tick has passed since the tap, so the flag changes with the touch and not with the end of
    // the leave move.
    EXPECT_FALSE(endGame->getIsEnd());
}

}  // namespace
