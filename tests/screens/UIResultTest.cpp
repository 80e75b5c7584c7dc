// The result screen: layout on several screen shapes, the verdict, the opening slides and the buttons.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/scene/Label.h"
#include "screens/UIResult.h"

using namespace engine;
using namespace overlay_test;
using screens_test::ScreensTest;

namespace {

// Drives the result screen through its public interface and checks what it builds, plays and
// reports. The delegate here logs each report, and the row arithmetic computes independently where
// the panels should lie, so the fixture can turn a button tag into a world point to tap. Most
// tests open the screen, start its slides, tick until the panels rest, and then compare flags,
// sounds, positions and logged calls. Tap points hold only while the screen stands at the visible
// centre with its slides finished. Sound counts in the button tests start from the moment the
// screen has settled.
class RecordingDelegate : public UIResultDelegate {
  public:
    struct Call {
        RESULT_TAG tag;
        // Copied during the call, because the screen can have moved again by the time a test looks
        // at the log.
        Vec2 screenPosition;
    };
    void doResultItemClicked(UIResult* result, RESULT_TAG tag) override {
        calls.push_back({tag, result->getPosition()});
        // The position is logged before the hook runs, so a hook that changes the screen cannot
        // alter the entry. An empty std::function throws when called, hence the check.
        if (onCall) onCall(result);
    }
    std::vector<Call> calls;
    // Optional hook that lets a test change the screen from inside its own report.
    std::function<void(UIResult*)> onCall;
};

/** Where the panels' centres lie for a visible area of W × H. */
struct Rows {
    // Centres are y values relative to the middle of the visible area, up being positive; B is the
    // height shared by the title and bottom bars.
    float B, title, score, message, buttons, bottom;
    explicit Rows(const Size& visible) {
        const float H = visible.height;
        // The constants cancel out, leaving H / 12: a visible height of 720 gives bars of 60.
        B = H / 12 + 4 - 2 * 2;
        // Puts the title bar's upper edge exactly on the top of the visible area; for 720 the
        // centre is 330.
        title = H / 2 - B / 2;
        // Half a bar, the 24 gap, then half of a panel H / 3 tall. For 720: 330 - 30 - 120 - 24 =
        // 156.
        score = title - B / 2 - H / 6 - 24;
        // The gap here is 20, not 24, because of the + 4. For 720: 156 - 120 - 60 - 20 = -44.
        message = score - H / 6 - H / 12 - 24 + 4;
        // A gap of 16 between two panels each H / 6 tall. For 720: -44 - 60 - 60 - 16 = -180.
        buttons = message - H / 12 - H / 12 - 12 - 4;
        // Leaves the bar one unit above the lower edge; for 720 the centre is -329 and the bar
        // spans -359 to -299.
        bottom = -H / 2 + B / 2 + 1;
    }
};

class UIResultTest : public ScreensTest {
  protected:
    /** A screen opened the way the game scene opens it. */
    UIResult* openResult(UIResultDelegate* delegate = nullptr, int score = 12, int best = 30) {
        UIResult* result = show(UIResult::create(score, best, "Game Result"), delegate, 103);
        // Begins the slides, and the first menu sound is on record before any tick. The caller
        // gets the screen with its panels still waiting off to the right.
        result->jumpAnimation();
        return result;
    }
    /** Opened and with every panel slid into place. */
    UIResult* openSettled(UIResultDelegate* delegate = nullptr) {
        UIResult* result = openResult(delegate);
        // Five slides of 8 ticks take 40, so 60 leaves a margin. The record is cleared only
        // afterwards, otherwise the five menu sounds would count in the button tests.
        tick(60);
        AudioEngine::getInstance().clearRecord();
        return result;
    }

    /** World location of a button of a settled screen. */
    Vec2 buttonAt(int tag) const {
        // These offsets must match the button positions checked in the layout test, as must the -2
        // below; change them together.
        const float x = tag == UIResult::kLeaderboardButtonTag ? -93.5f
                        : tag == UIResult::kShareButtonTag     ? 93.5f
                                                               : 0;
        return visibleCentre() + Vec2(x, Rows(visibleSize()).buttons - 2);
    }
    /** On the button panel between the play and share buttons. */
    Vec2 besideButtons() const { return buttonAt(UIResult::kRetryButtonTag) + Vec2(50 + 10, 0); }
};

TEST_F(UIResultTest, BuildsTheLayoutOnEveryScreenShape) {
    for (const ScreenShape& frame : kScreenShapes) {
        SCOPED_TRACE(frame);
        useFrame(frame.pixels);
        ASSERT_EQ(visibleSize(), frame.visible);
        const float W = visibleSize().width;
        const float H = visibleSize().height;
        const Vec2 origin = visibleOrigin();
        const Rows rows(visibleSize());
        UIResult* result = UIResult::create(12, 30, "Game Result");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->getPanelGap(), 24.0f);
        EXPECT_EQ(result->getSelectedTag(), RESULT_TAG_NONE);
        EXPECT_FALSE(result->getIsRetryPressed() || result->getIsLeaderboardPressed() ||
                     result->getIsSharePressed());
        EXPECT_EQ(result->getDelegate(), nullptr);

        const std::vector<Node*>& children = result->getChildren();
        // Child order matters: backdrop, rain, then the five panels from top to bottom, which the
        // loop below reads from index 2 on.
        ASSERT_EQ(children.size(), 7u);
        expectBackdrop(children[0], visibleSize());
        expectRain(children[1], visibleSize(), origin);

        // Each panel: node, centre y, height, and the outline's bottom and top relative to the centre.
        struct Panel {
            DrawNode* node;
            float y, h, outlineBottom, outlineTop;
        } panels[] = {
            {result->getTitleBar(), rows.title, rows.B, -rows.B / 2 - 2, rows.B / 2 - 2},
            {result->getScorePanel(), rows.score, H / 3, -H / 6 - 2, H / 6 - 2},
            {result->getMessagePanel(), rows.message, H / 6, -H / 12 + 1, H / 12},
            {result->getButtonPanel(), rows.buttons, H / 6, -H / 12 - 2, H / 12 - 2},
            {result->getBottomBar(), rows.bottom, rows.B, -rows.B / 2 + 1, rows.B / 2},
        };
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            const Panel& p = panels[i];
            EXPECT_EQ(children[2 + i], p.node);
            // The slides are not started in this test, so the panels are expected at x 0, where
            // they also end up after sliding in.
            EXPECT_EQ(p.node->getPosition(), Vec2(0, p.y));
            EXPECT_EQ(p.node->getContentSize(), Size(W, p.h));
            expectBounds(boundsOf(p.node, UIResult::kPanelColor), -W / 2, -p.h / 2, W / 2, p.h / 2);
            // The border, 2 wide, straddles the outline.
            expectBounds(boundsOf(p.node, UIResult::kOutlineColor), -W / 2 + 1, p.outlineBottom - 1,
                         W / 2 - 1, p.outlineTop + 1);
        }

        ASSERT_EQ(result->getTitleBar()->getChildrenCount(), 1u);
        expectLabel(result->getTitleBar()->getChildren()[0], "Game Result", "fonts/Marker Felt.ttf", 20,
                    Color4B(220, 231, 15, 255), Vec2(0, 0));
        expectScoreLabels(result->getScorePanel(), "12", "30");
        ASSERT_EQ(result->getMessagePanel()->getChildrenCount(), 1u);
        expectLabel(result->getMessagePanel()->getChildren()[0], "Try harder", "fonts/Marker Felt.ttf", 40,
                    Color4B(210, 12, 187, 255), Vec2(0, 0));
        ASSERT_EQ(result->getBottomBar()->getChildrenCount(), 1u);
        expectLabel(result->getBottomBar()->getChildren()[0], "Zantic", "fonts/Marker Felt.ttf", 20,
                    Color4B::WHITE, Vec2(0, 0));

        // Tags are plain numbers here, so a button whose tag changes is either not found or found
        // with the wrong size or place.
        struct Button {
            int tag;
            Size size;
            Vec2 position;
        } buttons[] = {{2, {100, 50}, {0, -2}}, {3, {50, 50}, {-93.5f, -2}}, {4, {50, 50}, {93.5f, -2}}};
        ASSERT_EQ(result->getButtonPanel()->getChildrenCount(), 3u);
        for (const Button& b : buttons) {
            Node* button = result->getButtonPanel()->getChildByTag(b.tag);
            ASSERT_NE(button, nullptr) << b.tag;
            expectButton(button, b.tag, b.size, b.position);
        }
        // Releases what this pass created before the next shape is set up; the screen and its
        // panels must not be used after this.
        AutoreleasePool::getInstance().drain();
    }
}

TEST_F(UIResultTest, VerdictIsExcellentOnlyWhenTheScoreEqualsTheBest) {
    // The pair 31 / 30 shows that the test is equality and not "at least": a score above the best
    // passed in still reads "Try harder". A caller with a new record has to raise the best before
    // creating the screen to get "Excellent".
    struct Case {
        int score, best;
        const char* verdict;
    } cases[] = {
        {30, 30, "Excellent"}, {0, 0, "Excellent"},    {12, 30, "Try harder"},
        {0, 1, "Try harder"},  {31, 30, "Try harder"}, {-1, 1, "Try harder"},
    };
    for (const Case& c : cases) {
        UIResult* result = UIResult::create(c.score, c.best, "Game Result");
        ASSERT_NE(result, nullptr);
        auto* verdict = static_cast<Label*>(result->getMessagePanel()->getChildren()[0]);
        EXPECT_EQ(verdict->getString(), c.verdict) << c.score << " / " << c.best;
        // Children 1 and 3 of the score panel hold the numbers, so adding or reordering labels
        // there breaks these casts, which are unchecked.
        const std::vector<Node*>& scores = result->getScorePanel()->getChildren();
        EXPECT_EQ(static_cast<Label*>(scores[1])->getString(), std::to_string(c.score));
        EXPECT_EQ(static_cast<Label*>(scores[3])->getString(), std::to_string(c.best));
    }
    // A null title must give an empty label, not a failed creation.
    UIResult* untitled = UIResult::create(1, 1, nullptr);
    ASSERT_NE(untitled, nullptr);
    EXPECT_EQ(static_cast<Label*>(untitled->getTitleBar()->getChildren()[0])->getString(), "");
}

TEST_F(UIResultTest, PanelsSlideInFromTheRightOneAfterAnotherEachWithTheMenuSound) {
    useFrame(Size(480, 800));  // a visible width other than the design's
    RecordingDelegate delegate;
    UIResult* result = openResult(&delegate);
    const float W = visibleSize().width;
    const Rows rows(visibleSize());
    // Listed in sliding order, so the index doubles as the step number in the loop below.
    DrawNode* panels[] = {result->getTitleBar(), result->getScorePanel(), result->getMessagePanel(),
                          result->getButtonPanel(), result->getBottomBar()};
    const float ys[] = {rows.title, rows.score, rows.message, rows.buttons, rows.bottom};

    // All wait one width to the right at their own heights.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panels[i]->getPosition(), Vec2(W, ys[i])) << i;

    // 0.14 s is 8 ticks; each slide starts in the tick the one before ends.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        // Checked before ticking: step 0 already has one sound, and after its 8 ticks the second
        // has been played in the same tick that ended the first slide.
        EXPECT_EQ(soundCount("sounds/menu.mp3"), static_cast<std::size_t>(step + 1));
        for (int i = step + 1; i < 5; ++i) EXPECT_EQ(panels[i]->getPositionX(), W) << i;
        // Halfway through a slide the panel must be strictly between its start and its end, which
        // rules out a jump.
        tick(4);
        EXPECT_GT(panels[step]->getPositionX(), 0.0f);
        EXPECT_LT(panels[step]->getPositionX(), W);
        EXPECT_EQ(panels[step]->getPositionY(), ys[step]);  // a straight slide
        tick(4);
        EXPECT_EQ(panels[step]->getPosition(), Vec2(0, ys[step]));
    }
    // Time for a stray sixth slide or sound to show itself; the total of five also rules out
    // effects other than the menu sound.
    tick(30);
    EXPECT_EQ(soundCount("sounds/menu.mp3"), 5u);
    EXPECT_EQ(AudioEngine::getInstance().getEffectRecord().size(), 5u);
    expectLastSound("sounds/menu.mp3");
    for (DrawNode* panel : panels) EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(delegate.calls.empty());
}

// ---- buttons

TEST_F(UIResultTest, OnlyAButtonPressedSinceOpeningTriggersAndLeaderboardAndShareRepeat) {
    RecordingDelegate delegate;
    UIResult* result = openSettled(&delegate);

    // Released on a button never pressed: the value clears and nothing else happens.
    tap(besideButtons(), buttonAt(UIResult::kLeaderboardButtonTag));
    tap(besideButtons(), buttonAt(UIResult::kRetryButtonTag));
    EXPECT_EQ(result->getSelectedTag(), RESULT_TAG_NONE);
    EXPECT_TRUE(AudioEngine::getInstance().getEffectRecord().empty());
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(result->getNumberOfRunningActions(), 0u);

    // Pressed, released elsewhere: remembered, silent.
    tap(buttonAt(UIResult::kLeaderboardButtonTag), besideButtons());
    EXPECT_TRUE(result->getIsLeaderboardPressed());
    EXPECT_FALSE(result->getIsRetryPressed() || result->getIsSharePressed());
    EXPECT_TRUE(AudioEngine::getInstance().getEffectRecord().empty());

    // The press remembered above is enough for both releases, so triggering does not use the flag
    // up.
    for (int i = 0; i < 2; ++i) tap(besideButtons(), buttonAt(UIResult::kLeaderboardButtonTag));
    EXPECT_EQ(result->getSelectedTag(), RESULT_TAG_LEADERBOARD);
    for (int i = 0; i < 2; ++i) tap(buttonAt(UIResult::kShareButtonTag), buttonAt(UIResult::kShareButtonTag));
    ASSERT_EQ(delegate.calls.size(), 4u);
    const RESULT_TAG expected[] = {RESULT_TAG_LEADERBOARD, RESULT_TAG_LEADERBOARD, RESULT_TAG_SHARE,
                                   RESULT_TAG_SHARE};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(delegate.calls[i].tag, expected[i]) << i;
    EXPECT_EQ(result->getSelectedTag(), RESULT_TAG_SHARE);
    EXPECT_EQ(buttonSoundCount(), 4u);
    expectLastSound("sounds/button.mp3");

    // The screen stays where it is and keeps claiming every touch, on a panel or not.
    EXPECT_EQ(result->getParent(), _scene);
    EXPECT_EQ(result->getPosition(), visibleCentre());
    EventDispatcher::getInstance().dispatchTouch(TouchPhase::Began, visibleCentre() + Vec2(0, 200));
    EXPECT_EQ(EventDispatcher::getInstance().getInputRecord().back().claimedBy, "UIResult");
}

TEST_F(UIResultTest, PlayAgainPressedEarlierLeavesOnALaterReleaseAndIsReportedAtTheTop) {
    RecordingDelegate delegate;
    UIResult* result = openSettled(&delegate);
    const Vec2 home = result->getPosition();
    tap(buttonAt(UIResult::kRetryButtonTag), besideButtons());
    EXPECT_TRUE(result->getIsRetryPressed());
    // A release off the button must not start the exit, even though the press is remembered.
    EXPECT_EQ(result->getNumberOfRunningActions(), 0u);
    tap(besideButtons(), buttonAt(UIResult::kRetryButtonTag));
    EXPECT_EQ(buttonSoundCount(), 1u);
    EXPECT_EQ(result->getSelectedTag(), RESULT_TAG_RETRY);
    tick(48);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].tag, RESULT_TAG_RETRY);
    // The report comes once the screen has risen by one full visible height, not at the moment of
    // release.
    EXPECT_EQ(delegate.calls[0].screenPosition, Vec2(home.x, home.y + visibleSize().height));
}

TEST_F(UIResultTest, WithoutDelegatePressesSoundAndPlayAgainStillLeaves) {
    UIResult* result = openSettled();
    const Vec2 home = result->getPosition();
    tap(buttonAt(UIResult::kLeaderboardButtonTag), buttonAt(UIResult::kLeaderboardButtonTag));
    tap(buttonAt(UIResult::kRetryButtonTag), buttonAt(UIResult::kRetryButtonTag));
    EXPECT_EQ(buttonSoundCount(), 2u);
    // The single action is the exit, running although there is nobody to report to.
    EXPECT_EQ(result->getNumberOfRunningActions(), 1u);
    tick(48);
    EXPECT_EQ(result->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(result->getSelectedTag(), RESULT_TAG_RETRY);
    // After the exit the screen is back where it started, so a position read now would not show
    // that it ever left.
    EXPECT_EQ(result->getPosition(), home);
}

TEST_F(UIResultTest, StrippedScreenNoLongerHitsButtonsOrSlides) {
    RecordingDelegate delegate;
    // The children vanish while the screen is still handling the release that caused the report,
    // so that handling must not rely on them afterwards.
    delegate.onCall = [](UIResult* result) { result->removeAllChildren(); };
    UIResult* result = openSettled(&delegate);
    tap(buttonAt(UIResult::kShareButtonTag), buttonAt(UIResult::kShareButtonTag));
    ASSERT_EQ(result->getChildrenCount(), 0u);
    tick(3);  // the panels are freed; nothing may reach them
    // Same point as before, now with no button under it; the final count of one belongs to the
    // first tap.
    tap(buttonAt(UIResult::kShareButtonTag), buttonAt(UIResult::kShareButtonTag));
    // Both entry points into the slides are called with no panels left, and 60 ticks outlast a
    // full run of 40, so any slide still queued would get its turn.
    result->jumpAnimation();
    result->jumpCallbackReturn4(nullptr);
    tick(60);
    EXPECT_EQ(delegate.calls.size(), 1u);
}

}  // namespace
