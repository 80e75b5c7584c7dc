// The pause overlay: layout on several screens, the opening slides, the buttons, the leave move and the
// sound toggle.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "persistence/PlayerStatus.h"
#include "screens/UIBtn.h"

using namespace engine;
using namespace overlay_test;
using screens_test::ScreensTest;

namespace {

// Drives the pause overlay with ticks and dispatched touches, and reads the outcome from its
// getters, the drawn shapes, the sound record and a delegate that stores the calls it gets. Tests
// of the drawing inspect an overlay straight after create, while tests of moves and touches go
// through openOverlay or openSettled, which put it on the scene and start the slides. Touch points
// come from buttonAt and toggleAt, which work the layout out again from the visible size, so they
// match the overlay only once its panels are home. The sound flag in PlayerStatus is shared state,
// which TearDown puts back.
class RecordingDelegate : public UIBtnDelegate {
  public:
    struct Click {
        BTN_TAG tag;
        Vec2 overlayPosition;
    };
    void doBtnItemClicked(UIBtn* overlay, BTN_TAG tag) override {
        clicks.push_back({tag, overlay->getPosition()});
        if (onClick) onClick(overlay);
    }
    void doBtnItemEndShowBannder() override {
        ++bannerCalls;
        if (onBanner) onBanner();
    }
    void doBtnItemVolumn(bool isSoundOff) override { volumes.push_back(isSoundOff); }

    std::vector<Click> clicks;
    std::vector<bool> volumes;
    // Counted rather than flagged, so that a second report after the opening would be noticed.
    int bannerCalls = 0;
    std::function<void(UIBtn*)> onClick;
    std::function<void()> onBanner;
};

class UIBtnTest : public ScreensTest {
  protected:
    // PlayerStatus is a shared object that outlives a test, and a new overlay takes its starting
    // flag from it. Without the reset, a test that turned the sound off would leave the next one
    // with an icon of four shapes instead of two.
    void TearDown() override {
        PlayerStatus::sharedInstance()->setIsSoundOff(false);
        ScreensTest::TearDown();
    }

    /** An overlay opened the way the game scene does it on pause. */
    UIBtn* openOverlay(UIBtnDelegate* delegate = nullptr, int score = 17, int best = 230) {
        // The delegate and position are set inside show, before the slides start, so the listener
        // is in place when the banner call comes.
        UIBtn* overlay = show(UIBtn::create(score, best, "Zantic"), delegate, 101);
        // A freshly created overlay has its panels at home. This call moves all four one visible
        // width to the right and starts the first slide, which is why the layout tests leave it
        // out.
        overlay->jumpAnimation();
        return overlay;
    }
    /** The same, with the opening slides over. */
    UIBtn* openSettled(UIBtnDelegate* delegate = nullptr) {
        UIBtn* overlay = openOverlay(delegate);
        // Four slides of nine ticks need 36 ticks, so 40 leaves four to spare. Touches at buttonAt
        // and toggleAt are meant for this settled state.
        tick(40);
        return overlay;
    }

    static float barHeight() { return visibleSize().height / 12.0f; }

    /** World location of a button of the button panel once it has slid into place. */
    static Vec2 buttonAt(int tag) {
        const float H = visibleSize().height;
        // With a height of 480 the panel centre lies 96 below the visible centre (-240 + 144).
        // Home is then 61 below the centre, and resume and the two side buttons are 131 below it.
        const Vec2 panel = visibleCentre() + Vec2(0, -H / 2 + 0.9f * H / 3);
        switch (tag) {
            case BTN_TAG_HOME:
                return panel + Vec2(0, 35);
            case BTN_TAG_RESUME:
                return panel + Vec2(0, -35);
            case BTN_TAG_LEADERBOARD:
                return panel + Vec2(-93.5f, -35);
            default:
                // Share mirrors the leaderboard button. Any other tag also lands here, so the
                // sound toggle must be located with toggleAt instead.
                return panel + Vec2(93.5f, -35);
        }
    }
    static Vec2 toggleAt() {
        // At a height of 480 this is 219 below the centre: -240 + 20 + 1.
        return visibleCentre() + Vec2(0, -visibleSize().height / 2 + barHeight() / 2 + 1);
    }
    /** On the button panel, but on no button. */
    static Vec2 besideButtons() { return buttonAt(BTN_TAG_HOME) + Vec2(80, 0); }
    /** On the bottom bar, beside the toggle. */
    static Vec2 besideToggle() { return toggleAt() + Vec2(60, 0); }

    static DrawNode* toggleOf(UIBtn* overlay) {
        // The cast is unchecked: it relies on the bottom bar still holding the toggle and on the
        // toggle being a DrawNode.
        return static_cast<DrawNode*>(overlay->getBottomBar()->getChildByTag(UIBtn::kSoundToggleTag));
    }
    static std::size_t menuSoundCount() { return soundCount("sounds/menu.mp3"); }
};

// Expected positions are relative to the overlay, whose origin is the middle of the screen, so y
// runs from -H/2 to H/2. A failed ASSERT leaves just this function, and the calling test goes on
// with its next frame.
void expectLayout(UIBtn* overlay, const Size& visible, const Vec2& origin) {
    const float W = visible.width;
    const float H = visible.height;
    const float B = H / 12;
    const Color4B panelColor(52, 100, 142, 192);
    const Color4B outline(17, 229, 226, 255);

    const std::vector<Node*>& children = overlay->getChildren();
    // The exact count protects the fixed indices 0 to 5 used below. The order of the children is
    // part of the check too.
    ASSERT_EQ(children.size(), 6u);
    expectBackdrop(children[0], visible);
    expectRain(children[1], visible, origin);

    // Title bar: an outline only, a border 2 wide straddling its corners.
    ASSERT_EQ(children[2], overlay->getTitleBar());
    DrawNode* title = overlay->getTitleBar();
    EXPECT_EQ(title->getPosition(), Vec2(0, 0));
    EXPECT_EQ(title->getShapeCount(), 1u);
    // For H = 480 the bar is 40 high and the outline spans y 201 to 239. The corners sit two units
    // inside the bar's edges and half the border width adds one unit outwards.
    expectBounds(boundsOf(title, outline), -W / 2 + 1, H / 2 - B + 1, W / 2 - 1, H / 2 - 1);
    ASSERT_EQ(title->getChildrenCount(), 1u);
    expectLabel(title->getChildren()[0], "Zantic", "fonts/Marker Felt.ttf", 20, Color4B::WHITE,
                Vec2(0, H / 2 - B / 2));

    ASSERT_EQ(children[3], overlay->getScorePanel());
    DrawNode* score = overlay->getScorePanel();
    // For H = 480 this is 240 - 144 = 96, so the 160 high panel covers y 16 to 176. The button
    // panel mirrors it at -96, which leaves a gap of 32 around the centre.
    EXPECT_EQ(score->getPosition(), Vec2(0, H / 2 - 0.9f * H / 3));
    EXPECT_EQ(score->getContentSize(), Size(W, H / 3));
    expectBounds(boundsOf(score, panelColor), -W / 2, -H / 6, W / 2, H / 6);
    expectScoreLabels(score, "17", "230");

    ASSERT_EQ(children[4], overlay->getButtonPanel());
    DrawNode* buttons = overlay->getButtonPanel();
    EXPECT_EQ(buttons->getPosition(), Vec2(0, -H / 2 + 0.9f * H / 3));
    EXPECT_EQ(buttons->getContentSize(), Size(W, H / 3));
    expectBounds(boundsOf(buttons, panelColor), -W / 2, -H / 6, W / 2, H / 6);
    struct Button {
        int tag;
        Size size;
        Vec2 position;
    } expected[] = {{1, {100, 50}, {0, 35}},
                    {2, {100, 50}, {0, -35}},
                    {3, {50, 50}, {-93.5f, -35}},
                    {4, {50, 50}, {93.5f, -35}}};
    ASSERT_EQ(buttons->getChildrenCount(), 4u);
    for (const Button& b : expected) {
        SCOPED_TRACE(b.tag);
        Node* button = buttons->getChildByTag(b.tag);
        ASSERT_NE(button, nullptr);
        expectButton(button, b.tag, b.size, b.position);
        // The back button is the one turned half round, which makes its arrow point left.
        EXPECT_EQ(button->getRotation(), b.tag == 1 ? 180.0f : 0.0f);
        EXPECT_GT(boundsOf(button, Color4B::WHITE).vertices, 0);
    }

    ASSERT_EQ(children[5], overlay->getBottomBar());
    DrawNode* bottom = overlay->getBottomBar();
    EXPECT_EQ(bottom->getPosition(), Vec2(0, -H / 2 + B / 2 + 1));
    EXPECT_EQ(bottom->getContentSize(), Size(W, B));
    EXPECT_EQ(bottom->getShapeCount(), 2u);
    expectBounds(boundsOf(bottom, panelColor), -W / 2, -B / 2, W / 2, B / 2);
    // The outline is not symmetric like the fill: with B = 40 it runs from -20 to 21, one unit
    // above the fill's top, while its sides stay one unit inside.
    expectBounds(boundsOf(bottom, outline), -W / 2 + 1, -B / 2, W / 2 - 1, B / 2 + 1);
    ASSERT_EQ(bottom->getChildrenCount(), 1u);
    Node* toggle = bottom->getChildByTag(1);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getLocalZOrder(), 1);
    EXPECT_EQ(toggle->getPosition(), Vec2(0, 0));
    EXPECT_EQ(toggle->getContentSize(), Size(B / 2, B / 3));
}

TEST_F(UIBtnTest, BuildsLayoutOnEveryScreenShape) {
    const Size frames[] = {{480, 720}, {480, 800}, {300, 960}};  // the design and two tall screens
    for (const Size& frame : frames) {
        SCOPED_TRACE(testing::Message() << frame.width << " x " << frame.height);
        // The view must be replaced before create, because the layout is compared with the visible
        // size of that view. The larger scale wins, so 480 x 720 shows 320 x 480 (scale 1.5), 480
        // x 800 shows 288 x 480 (scale 5/3) and 300 x 960 shows 150 x 480 (scale 2).
        useFrame(frame);
        UIBtn* overlay = UIBtn::create(17, 230, "Zantic");
        ASSERT_NE(overlay, nullptr);
        expectLayout(overlay, visibleSize(), visibleOrigin());
        EXPECT_EQ(overlay->getSelectedTag(), BTN_TAG_NONE);
        EXPECT_EQ(overlay->getDelegate(), nullptr);
    }
    // The frames differ in what the layout depends on.
    useFrame(Size(300, 960));
    // Guards the test itself: if these frames all gave the same visible area, the loop above would
    // check one layout three times.
    EXPECT_EQ(visibleSize().width, 150.0f);
    useFrame(Size(480, 800));
    EXPECT_GT(visibleOrigin().x, 0.0f);
}

TEST_F(UIBtnTest, BackButtonArrowPointsLeft) {
    UIBtn* overlay = UIBtn::create(1, 1, "Zantic");
    Node* back = overlay->getButtonPanel()->getChildByTag(BTN_TAG_HOME);
    ASSERT_NE(back, nullptr);
    // In the panel's space: head 15 to the left of the button's centre, shaft ending 18 to its right.
    const Bounds arrow = boundsOf(back, Color4B::WHITE, back->getNodeToParentTransform());
    // The rotation belongs to the node and not to its vertices, so the bounds are taken through
    // the node's transform. Without the half turn the arrow would span -18 to 15 instead of -15 to
    // 18.
    expectBounds(arrow, -15, 35 - 10, 18, 35 + 10);
}

TEST_F(UIBtnTest, SoundIconShowsTheCrossOnlyWhenSoundIsOff) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        // Set before create, since the overlay picks up the flag when it is built.
        PlayerStatus::sharedInstance()->setIsSoundOff(off);
        UIBtn* overlay = UIBtn::create(1, 1, "Zantic");
        EXPECT_EQ(overlay->getIsSoundOff(), off);
        DrawNode* toggle = toggleOf(overlay);
        const float h = barHeight() / 3;  // 40 / 3
        // The cross adds two shapes to the speaker's two. With h = 13.33 the right edge moves from
        // 6.67 without the cross to 21.5 with it.
        EXPECT_EQ(toggle->getShapeCount(), off ? 4u : 2u);
        // Speaker box from −w/2 − 4 = −14, cone to 0.8h − 4 at ±0.9h; the cross reaches 1.5h plus its radius
        // (its round caps are polygons, a little short of the radius).
        const float right = off ? 1.5f * h + 1.5f : 0.8f * h - 4;
        expectBounds(boundsOf(toggle, Color4B::WHITE), -14, -0.9f * h, right, 0.9f * h, 0.05f);
    }
}

// ---- opening slides

TEST_F(UIBtnTest, PanelsSlideInFromTheRightOneAfterAnotherWithTheMenuSound) {
    RecordingDelegate delegate;
    float bottomXAtBanner = 0;
    UIBtn* overlay = nullptr;
    // The lambda captures the variable by reference because the overlay does not exist yet. The
    // call comes as the last slide starts, after 27 ticks, when the pointer has long been
    // assigned.
    delegate.onBanner = [&] { bottomXAtBanner = overlay->getBottomBar()->getPositionX(); };
    overlay = openOverlay(&delegate);
    const float W = visibleSize().width;
    const float H = visibleSize().height;
    DrawNode* panels[] = {overlay->getTitleBar(), overlay->getScorePanel(), overlay->getButtonPanel(),
                          overlay->getBottomBar()};
    // The title bar's home is y 0 because its outline is drawn directly at the top of the
    // overlay's space. At a height of 480 the others rest at 96, -96 and -219.
    const float homeY[] = {0, H / 2 - 0.9f * H / 3, -H / 2 + 0.9f * H / 3, -H / 2 + barHeight() / 2 + 1};

    for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->getPosition(), Vec2(W, homeY[i])) << i;
    // The first sound comes with jumpAnimation itself, before any tick.
    EXPECT_EQ(menuSoundCount(), 1u);

    // Each slide takes 0.15 s, nine ticks, and starts the next one as it ends.
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        tick(4);
        EXPECT_LT(panels[step]->getPositionX(), W);
        EXPECT_GT(panels[step]->getPositionX(), 0);
        EXPECT_EQ(panels[step]->getPositionY(), homeY[step]);
        tick(5);
        EXPECT_EQ(panels[step]->getPosition(), Vec2(0, homeY[step]));
        for (int later = step + 1; later < 4; ++later) EXPECT_EQ(panels[later]->getPositionX(), W);
        // A sound marks the start of a slide, so the count runs one ahead of the finished slides:
        // 2, 3, 4, and still 4 after the last one, which starts nothing.
        EXPECT_EQ(menuSoundCount(), step < 3 ? step + 2u : 4u);
        // The third slide's end starts the fourth, and that is the moment of the banner call.
        EXPECT_EQ(delegate.bannerCalls, step < 2 ? 0 : 1);
    }
    EXPECT_EQ(bottomXAtBanner, W);  // told as the last slide starts
    // The extra ticks show that the chain ends here and does not start over.
    tick(30);
    EXPECT_EQ(menuSoundCount(), 4u);
    EXPECT_EQ(delegate.bannerCalls, 1);
    expectLastSound("sounds/menu.mp3");
}

// ---- buttons

TEST_F(UIBtnTest, LeaderboardAndShareReportAtOnceAndKeepTheOverlayOpen) {
    RecordingDelegate delegate;
    UIBtn* overlay = openSettled(&delegate);
    const Vec2 home = overlay->getPosition();
    // The leaderboard comes up twice to show that a button still reports after another one was
    // used.
    for (BTN_TAG tag : {BTN_TAG_LEADERBOARD, BTN_TAG_SHARE, BTN_TAG_LEADERBOARD}) {
        tap(buttonAt(tag), buttonAt(tag));
        ASSERT_FALSE(delegate.clicks.empty());
        EXPECT_EQ(delegate.clicks.back().tag, tag);
        EXPECT_EQ(overlay->getSelectedTag(), tag);
    }
    EXPECT_EQ(delegate.clicks.size(), 3u);
    EXPECT_EQ(buttonSoundCount(), 3u);
    EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);
    // Longer than the 48 ticks of the leave jump, so an exit begun by one of these buttons would
    // have run its course.
    tick(60);
    EXPECT_EQ(overlay->getParent(), _scene);
    EXPECT_EQ(overlay->getPosition(), home);
    expectLastSound("sounds/button.mp3");
}

TEST_F(UIBtnTest, ReleaseOnAnotherButtonOnlyClearsTheSelection) {
    struct Case {
        const char* name;
        Vec2 began, ended;
    };
    const Case cases[] = {
        {"leaderboard to share", buttonAt(BTN_TAG_LEADERBOARD), buttonAt(BTN_TAG_SHARE)},
        {"home to resume", buttonAt(BTN_TAG_HOME), buttonAt(BTN_TAG_RESUME)},
        {"toggle to home", toggleAt(), buttonAt(BTN_TAG_HOME)},
        {"share to toggle", buttonAt(BTN_TAG_SHARE), toggleAt()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        UIBtn* overlay = openSettled(&delegate);
        AudioEngine::getInstance().resetForTests();
        // Taken before the tap, so that a redrawn icon shows up as a changed count: the cross
        // would raise it from 2 to 4.
        const std::size_t toggleShapes = toggleOf(overlay)->getShapeCount();

        tap(c.began, c.ended);
        EXPECT_EQ(overlay->getSelectedTag(), BTN_TAG_NONE);
        EXPECT_EQ(buttonSoundCount(), 0u);
        EXPECT_EQ(overlay->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(overlay->getIsSoundOff());
        EXPECT_EQ(toggleOf(overlay)->getShapeCount(), toggleShapes);
        // Outlasts the 48-tick leave jump, so a report held back until its end would have arrived
        // by now.
        tick(60);
        EXPECT_TRUE(delegate.clicks.empty());
        EXPECT_TRUE(delegate.volumes.empty());
        // The next case shows a new overlay on the same scene, and its touches must not reach this
        // one as well.
        overlay->removeFromParent();
    }
}

TEST_F(UIBtnTest, TouchesOffTheButtonsKeepTheRememberedPress) {
    RecordingDelegate delegate;
    UIBtn* overlay = openSettled(&delegate);

    // A release on no button changes nothing.
    tap(buttonAt(BTN_TAG_SHARE), besideButtons());
    // A release on nothing keeps the selection, whereas a release on a different button clears it.
    EXPECT_EQ(overlay->getSelectedTag(), BTN_TAG_SHARE);
    tap(buttonAt(BTN_TAG_SHARE), besideToggle());
    EXPECT_EQ(overlay->getSelectedTag(), BTN_TAG_SHARE);
    EXPECT_EQ(buttonSoundCount(), 0u);
    EXPECT_TRUE(delegate.clicks.empty());

    // A touch that begins on no button keeps the earlier press, so its release on that button triggers.
    tap(visibleCentre(), buttonAt(BTN_TAG_SHARE));
    // At the design size the visible centre falls in the gap between the score and button panels,
    // so the touch began on no button and left the share press in place.
    ASSERT_EQ(delegate.clicks.size(), 1u);
    EXPECT_EQ(delegate.clicks[0].tag, BTN_TAG_SHARE);
    EXPECT_EQ(buttonSoundCount(), 1u);

    // The bottom bar beside the toggle is no button either.
    tap(besideToggle(), buttonAt(BTN_TAG_SHARE));
    // The second report also shows that a trigger does not use up the remembered press.
    EXPECT_EQ(delegate.clicks.size(), 2u);
}

// ---- home and resume

TEST_F(UIBtnTest, OpeningStopsWhenTheOverlayIsStrippedMidway) {
    RecordingDelegate delegate;
    UIBtn* overlay = openOverlay(&delegate);
    // The first slide ended at tick 9 and started the second with its sound, so the overlay is now
    // three ticks into the second slide.
    tick(12);
    overlay->removeAllChildren();
    tick(40);
    // The two sounds are those of the first two slides. With the panels gone, the second slide's
    // end no longer starts a third, so the banner call is not reached either.
    EXPECT_EQ(menuSoundCount(), 2u);
    EXPECT_EQ(delegate.bannerCalls, 0);
}

// ---- sound toggle

TEST_F(UIBtnTest, ToggleRedrawsTheIconAndReportsTheNewFlagOnEveryPress) {
    RecordingDelegate delegate;
    UIBtn* overlay = openSettled(&delegate);
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        tap(toggleAt(), toggleAt());
        // The flag starts out false, so odd presses turn the sound off and even ones turn it on
        // again.
        const bool off = press % 2 == 1;
        EXPECT_EQ(overlay->getIsSoundOff(), off);
        EXPECT_EQ(toggleOf(overlay)->getShapeCount(), off ? 4u : 2u);
        ASSERT_EQ(delegate.volumes.size(), static_cast<std::size_t>(press));
        EXPECT_EQ(delegate.volumes.back(), off);
        EXPECT_EQ(buttonSoundCount(), static_cast<std::size_t>(press));
        EXPECT_EQ(overlay->getSelectedTag(), BTN_TAG_SOUND);
    }
    EXPECT_TRUE(delegate.clicks.empty());  // the toggle never reports through the button call
    // The overlay only reports; keeping the flag is the listener's business.
    EXPECT_FALSE(PlayerStatus::sharedInstance()->getIsSoundOff());
}

TEST_F(UIBtnTest, WithoutListenerPressesStillSoundMoveAndToggle) {
    // Starting with the sound off makes the first press switch it on, the reverse of the test
    // above.
    PlayerStatus::sharedInstance()->setIsSoundOff(true);
    UIBtn* overlay = openSettled();
    const Vec2 home = overlay->getPosition();
    tap(toggleAt(), toggleAt());
    EXPECT_FALSE(overlay->getIsSoundOff());
    EXPECT_EQ(toggleOf(overlay)->getShapeCount(), 2u);
    tap(buttonAt(BTN_TAG_LEADERBOARD), buttonAt(BTN_TAG_LEADERBOARD));
    tap(buttonAt(BTN_TAG_RESUME), buttonAt(BTN_TAG_RESUME));
    EXPECT_EQ(buttonSoundCount(), 3u);
    // Resume has started the 48-tick leave jump: after 36 ticks the overlay is above its place,
    // and the remaining 12 bring it back.
    tick(36);
    EXPECT_GT(overlay->getPositionY(), home.y);
    tick(12);
    EXPECT_EQ(overlay->getPosition(), home);
    // The jump itself does not take the overlay off the scene.
    EXPECT_EQ(overlay->getParent(), _scene);
}

TEST_F(UIBtnTest, NullTitleShowsAnEmptyTitleBar) {
    UIBtn* overlay = UIBtn::create(0, 0, nullptr);
    ASSERT_NE(overlay, nullptr);
    auto* title = dynamic_cast<Label*>(overlay->getTitleBar()->getChildren().at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "");
}

}  // namespace
