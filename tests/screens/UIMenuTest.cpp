// The title menu: layout and entry moves, the ball's bounces off the panel and the title, and the buttons.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ScreensTestSupport.h"
#include "engine/scene/Sprite.h"
#include "playfield/BallUnit.h"
#include "screens/UIMenu.h"

using namespace engine;
using namespace overlay_test;
using playfield_test::ScriptedRandom;
using screens_test::ScreensTest;
using ::testing::Contains;
using ::testing::Pair;

namespace {

// Checks the title menu's construction and entry moves, the ball's flight around the title, and
// the buttons. The ball is driven either by ticks on the scene or by direct calls of intersects,
// chooseCornerEnd, intersectBricksTempCircle and ballMoving, which isolate the stages of a bounce.
// Its flight is read from the sprite's position in the title panel and from its angle, which
// stepOf turns into a direction. Button tests wait 60 ticks first, because both panels start one
// visible height away from the points that buttonAt returns.
constexpr float kPi = 3.14159265f;

class RecordingDelegate : public UIMenuDelegate {
  public:
    struct Call {
        MENU_TAG tag;
        Vec2 menuPosition;
    };
    void doMenuItemClicked(UIMenu* menu, MENU_TAG tag) override {
        calls.push_back({tag, menu->getPosition()});
        if (onCall) onCall(menu);
    }
    std::vector<Call> calls;
    std::function<void(UIMenu*)> onCall;
};

class UIMenuTest : public ScreensTest {
  protected:
    /** A menu placed and added the way the game scene does it. */
    UIMenu* openMenu(UIMenuDelegate* delegate = nullptr) { return show(UIMenu::create(), delegate, 100); }

    static BallUnit* ballOf(UIMenu* menu) {
        // The ball lives in the title panel, so its coordinates do not change while the panel
        // makes its entry move.
        return static_cast<BallUnit*>(menu->getTitlePanel()->getChildByTag(UIMenu::kBallTag));
    }
    static Node* titleOf(UIMenu* menu) {
        return menu->getTitlePanel()->getChildByTag(UIMenu::kTitleLabelTag);
    }

    /** World location of a button once the button panel has risen into place. */
    Vec2 buttonAt(int tag) const {
        // At a height of 480 the buttons rest 140 below the visible centre. A tag other than
        // leaderboard or share gives the middle column, where the start button is.
        const float H = visibleSize().height;
        const float x = tag == UIMenu::kLeaderboardButtonTag ? -93.5f
                        : tag == UIMenu::kShareButtonTag     ? 93.5f
                                                             : 0;
        return visibleCentre() + Vec2(x, -H / 4.0f - 20.0f);
    }
    /** Somewhere on the button panel but on no button. */
    Vec2 besideButtons() const { return buttonAt(UIMenu::kStartButtonTag) + Vec2(50 + 10, 0); }
};

// Expects the panels where create leaves them, before the entry moves, so it has to run ahead of
// the first tick.
void expectLayout(UIMenu* menu, const Size& visible, const Vec2& origin) {
    const float W = visible.width;
    const float H = visible.height;
    const std::vector<Node*>& children = menu->getChildren();
    ASSERT_EQ(children.size(), 4u);
    expectBackdrop(children[0], visible);
    expectRain(children[1], visible, origin);

    EXPECT_EQ(children[2], menu->getTitlePanel());
    EXPECT_EQ(menu->getTitlePanel()->getContentSize(), Size(W, W));
    // The title panel starts one visible height above its resting place. On the 320 x 480 area
    // that is 520, coming down to 40.
    EXPECT_EQ(menu->getTitlePanel()->getPosition(), Vec2(0, H / 2 - W / 2 - 40 + H));
    expectLabel(menu->getTitlePanel()->getChildByTag(UIMenu::kTitleLabelTag), "Zantic",
                "fonts/Marker Felt.ttf", 40, Color4B::WHITE, Vec2(0, 0));
    auto* ball = dynamic_cast<BallUnit*>(menu->getTitlePanel()->getChildByTag(UIMenu::kBallTag));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getPosition(), Vec2(0, 0));
    // The flight moves the sprite and not the ball node, which stays at the panel's centre. The
    // sprite starts a quarter of the width above the title, 80 on a 320 wide area.
    EXPECT_EQ(ball->getSprite()->getPosition(), Vec2(0, W / 4));
    EXPECT_EQ(ball->getBallState(), BALL_STATE_MOVE);

    EXPECT_EQ(children[3], menu->getButtonPanel());
    EXPECT_EQ(menu->getButtonPanel()->getContentSize(), Size(W, H / 6));
    // The button panel starts one visible height below its resting place, at -620 on a 480 high
    // area, and rises to -140.
    EXPECT_EQ(menu->getButtonPanel()->getPosition(), Vec2(0, -H / 2 + 1.5f * H / 6 - 20 - H));
    struct Button {
        int tag;
        Size size;
        Vec2 position;
    } buttons[] = {{2, {100, 50}, {0, 0}}, {3, {50, 50}, {-93.5f, 0}}, {4, {50, 50}, {93.5f, 0}}};
    ASSERT_EQ(menu->getButtonPanel()->getChildrenCount(), 3u);
    for (const Button& b : buttons) {
        Node* button = menu->getButtonPanel()->getChildByTag(b.tag);
        ASSERT_NE(button, nullptr) << b.tag;
        expectButton(button, b.tag, b.size, b.position);
    }
}

void expectEntryEnds(UIMenu* menu, const Size& visible) {
    const float W = visible.width;
    const float H = visible.height;
    EXPECT_EQ(menu->getTitlePanel()->getPosition(), Vec2(0, H / 2 - W / 2 - 40));
    // The same resting height as in expectLayout without the offset, since -H/2 + 1.5 * H/6 equals
    // -H/4.
    EXPECT_EQ(menu->getButtonPanel()->getPosition(), Vec2(0, -H / 4 - 20));
}

TEST_F(UIMenuTest, BuildsLayoutAndEntryMovesEndInPlaceAfterOneSecond) {
    UIMenu* menu = openMenu();
    expectLayout(menu, visibleSize(), visibleOrigin());
    EXPECT_EQ(menu->getSelectedTag(), MENU_TAG_NONE);
    EXPECT_FALSE(menu->getIsStartPressed() || menu->getIsLeaderboardPressed() || menu->getIsSharePressed());
    EXPECT_EQ(menu->getDelegate(), nullptr);

    // One tick short of the full second. Together with the single tick below, this pins the end of
    // the moves to tick 60.
    tick(59);
    EXPECT_NE(menu->getTitlePanel()->getPosition().y,
              visibleSize().height / 2 - visibleSize().width / 2 - 40);
    tick();
    expectEntryEnds(menu, visibleSize());
    EXPECT_EQ(menu->getTitlePanel()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(menu->getButtonPanel()->getNumberOfRunningActions(), 0u);
}

TEST_F(UIMenuTest, TitlePanelIsSquareOfTheVisibleWidthOnATallScreen) {
    useFrame(Size(480, 800));
    // Confirms that the frame really crops the sides: 480 x 800 leaves a visible area of 288 x
    // 480, so the panel must be 288 square.
    ASSERT_LT(visibleSize().width, 320.0f);
    ASSERT_GT(visibleOrigin().x, 0.0f);
    UIMenu* menu = openMenu();
    expectLayout(menu, visibleSize(), visibleOrigin());
    tick(60);
    expectEntryEnds(menu, visibleSize());
}

TEST_F(UIMenuTest, StartingDirectionIsDrawnFrom392To550Hundredths) {
    // Both ends of the range and its middle. The angles 3.92, 4.71 and 5.50 move the ball down to
    // the right, straight down and down to the left, so it sets off towards the title below it.
    for (int drawn : {392, 471, 550}) {
        ScriptedRandom random({drawn});
        // The angle is drawn while the menu is being created, so the scripted source has to be
        // installed first.
        setRandomSource(&random);
        UIMenu* menu = UIMenu::create();
        ASSERT_NE(menu, nullptr);
        // Looks for the range anywhere in the record, so other draws made during creation do not
        // matter.
        EXPECT_THAT(random.ranges, Contains(Pair(392, 550)));
        EXPECT_FLOAT_EQ(ballOf(menu)->getAngle(), static_cast<float>(drawn / 100.0));
        // The scripted source is a local of this loop, so it must be uninstalled before it goes
        // out of scope.
        setRandomSource(nullptr);
    }
}

TEST_F(UIMenuTest, BallStaysInsideTheSquarePanelAndOutOfTheTitle) {
    UIMenu* menu = openMenu();
    BallUnit* ball = ballOf(menu);
    Node* title = titleOf(menu);
    const float half = visibleSize().width / 2;
    const float r = ball->getSprite()->getContentSize().width / 2;
    const float hw = title->getContentSize().width / 2;
    // Three tenths of the label's height, because the contact test treats the title as six tenths
    // as tall as its content size.
    const float hh = 0.3f * title->getContentSize().height;
    const float step = 5.0f;
    Vec2 previous = ball->getSprite()->getPosition();
    for (int i = 0; i < 3000; ++i) {
        tick();
        const Vec2 p = ball->getSprite()->getPosition();
        // Allows 0 to 10 units per tick around the usual step of 5. A bounce may shorten the
        // distance, but a jump to another place fails.
        ASSERT_NEAR(p.distance(previous), step, step) << "tick " << i;  // never jumps
        // The centre has to stay one radius inside the wall. The small allowance is for float
        // rounding.
        ASSERT_LE(std::fabs(p.x), half - r + 0.001f) << "tick " << i;
        ASSERT_LE(std::fabs(p.y), half - r + 0.001f) << "tick " << i;
        // A contact may overlap the title by at most one step before it turns the ball away.
        ASSERT_FALSE(std::fabs(p.x) < hw + r - step - 0.01f && std::fabs(p.y) < hh + r - step - 0.01f)
            << "tick " << i << " at (" << p.x << ", " << p.y << ")";
        previous = p;
    }
}

// ---- contact test and bounces

TEST_F(UIMenuTest, ContactTestUsesFlatFacesOfSixTenthsHeightAndRoundCorners) {
    UIMenu* menu = UIMenu::create();
    Node* label = Node::create();
    label->setContentSize(Size(100, 50));  // hw 50, hh 15
    label->setPosition(10, 20);
    Node* sprite = Node::create();
    sprite->setContentSize(Size(10, 10));  // r 5
    // Offsets are from the label's centre, so faces are met at 15 + 5 = 20 vertically and 50 + 5 =
    // 55 horizontally. At a corner the distance counts: (53, 18) is 3 and 3 from the corner at
    // (50, 15), 4.24 away and a hit, while (54, 19) is 5.66 away and a miss.
    struct Case {
        Vec2 offset;
        bool contact;
        int side;
    } cases[] = {
        {{0, 20}, true, UIMenu::kHitTopBottomFace},
        {{-50, -19.9f}, true, UIMenu::kHitTopBottomFace},
        {{0, 20.1f}, false, -1},
        {{0, -24}, false, -1},  // inside the full line height
        {{55, 0}, true, UIMenu::kHitSideFace},
        {{-53, 15}, true, UIMenu::kHitSideFace},
        {{55.1f, 0}, false, -1},
        {{53, 18}, true, UIMenu::kHitCorner},
        {{-53, -18.5f}, true, UIMenu::kHitCorner},
        {{54, 19}, false, -1},  // inside the square box only
    };
    for (const Case& c : cases) {
        sprite->setPosition(label->getPosition() + c.offset);
        EXPECT_EQ(menu->intersects(sprite, label), c.contact) << c.offset.x << ", " << c.offset.y;
        // The side means something only after a contact, so the -1 in the missing cases is a
        // filler that is not compared.
        if (c.contact) {
            EXPECT_EQ(menu->getHitSide(), c.side) << c.offset.x << ", " << c.offset.y;
        }
    }
    // A miss leaves the side of the last contact.
    sprite->setPosition(label->getPosition() + Vec2(53, 18));
    ASSERT_TRUE(menu->intersects(sprite, label));
    sprite->setPosition(label->getPosition() + Vec2(0, 100));
    EXPECT_FALSE(menu->intersects(sprite, label));
    // Since a miss does not reset the side, a caller has to look at the result of intersects
    // before it reads getHitSide.
    EXPECT_EQ(menu->getHitSide(), UIMenu::kHitCorner);
}

TEST(UIMenuCornerTest, TableChoosesEndWithDoubleBoundsAndSingleSignTests) {
    // The nearest floats to these four angles lie slightly above the double values. Compared with
    // double bounds, an angle meant to sit on a boundary therefore falls into the next row.
    const float halfPi = 1.5707964f;      // just above the double pi/2
    const float pi = 3.1415927f;          // just above the double pi
    const float threeHalfPi = 4.712389f;  // just above the double 3pi/2
    const float twoPi = 6.2831855f;       // just above the double 2pi
    // The row follows from a, the end from b: -1 is the left end and 1 the right one. For a = 0.5,
    // b = 5.0 gives the left end and b = 2.0 the right one. Zero and negative values of a share
    // the last row, where b = 0 gives the left end but a tiny positive b the right one.
    struct Case {
        float a, b;
        int end;
    } cases[] = {
        // up-left: off the lower-left corner the left end, else the right one
        {0.5f, 5.0f, -1},
        {0.5f, 2.0f, 1},
        {0.5f, threeHalfPi, -1},
        {0.5f, twoPi, 1},
        {halfPi, 2.0f, -1},  // the float pi/2 already lies beyond the first row
        // up-right
        {2.0f, 4.0f, 1},
        {2.0f, 1.0f, -1},
        {2.0f, pi, 1},
        {2.0f, threeHalfPi, -1},
        {pi, 1.0f, 1},  // the float pi belongs to the next row
        // down-right
        {4.0f, 2.0f, -1},
        {4.0f, 5.0f, 1},
        {4.0f, halfPi, -1},
        {4.0f, pi, 1},
        {threeHalfPi, 5.0f, -1},  // and the float 3pi/2 to the last
        // down-left and zero
        {5.0f, 1.0f, 1},
        {5.0f, 3.0f, -1},
        {5.0f, halfPi, -1},
        {5.0f, 0.0f, -1},
        {0.0f, 1.0f, 1},
        {0.0f, 5.0f, -1},
        {-0.1f, 1.0f, 1},
        {5.0f, 1e-30f, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIMenu::chooseCornerEnd(c.a, c.b), c.end) << "a " << c.a << " b " << c.b;
    }
}

/** The unit step a ball at `angle` takes. */
Vec2 stepOf(float angle) {
    // Angle 0 moves left and pi/2 moves up, so growing angles turn clockwise. The x component has
    // the opposite sign of the usual convention.
    return Vec2(-std::cos(angle), std::sin(angle));
}

TEST_F(UIMenuTest, RoundEndSendsTheBallRadiallyFromTheChosenEndCircle) {
    UIMenu* menu = UIMenu::create();
    BallUnit* ball = ballOf(menu);
    Node* label = Node::create();
    label->setContentSize(Size(100, 40));
    label->setPosition(10, -5);
    for (int end : {-1, 1}) {
        // Centres at x = 10 ± (50 − 20).
        const Vec2 centre(10 + end * 30.0f, -5);
        // The ball stands 27 outwards and 20 above the circle's centre, so the expected direction
        // is about (0.80, 0.60) for the right end and (-0.80, 0.60) for the left.
        const Vec2 at(10 + end * 57.0f, 15);
        ball->getSprite()->setPosition(at);
        // The new direction comes from where the sprite stands, so the position has to be set
        // before this call.
        menu->intersectBricksTempCircle(ball, label, end);
        const Vec2 away = (at - centre) / (at - centre).length();
        // Directions are compared instead of angles, which avoids trouble where an angle wraps at
        // a full turn.
        const Vec2 step = stepOf(ball->getAngle());
        EXPECT_NEAR(step.x, away.x, 1e-5) << end;
        EXPECT_NEAR(step.y, away.y, 1e-5) << end;
        // The result has to lie within one turn, from 0 up to but not including 2 pi.
        EXPECT_GE(ball->getAngle(), 0.0f);
        EXPECT_LT(ball->getAngle(), 2 * kPi);
    }
}

TEST_F(UIMenuTest, BallStepMirrorsOffFacesAndLeavesCornersRadially) {
    UIMenu* menu = UIMenu::create();
    BallUnit* ball = ballOf(menu);
    Node* title = titleOf(menu);
    const float r = ball->getSprite()->getContentSize().width / 2;
    const float w = title->getContentSize().width;
    const float h = title->getContentSize().height;
    const float hw = w / 2, hh = 0.3f * h;
    const float speed = 5.0f;

    // Straight down onto the top face: the vertical component turns.
    ball->setAngle(3 * kPi / 2);
    // Three units clear of contact, so the step of five ends two units inside the face's reach.
    ball->getSprite()->setPosition(0, hh + r + 3);
    menu->ballMoving();
    EXPECT_EQ(menu->getHitSide(), UIMenu::kHitTopBottomFace);
    EXPECT_NEAR(stepOf(ball->getAngle()).x, 0.0f, 1e-5);
    EXPECT_NEAR(stepOf(ball->getAngle()).y, 1.0f, 1e-5);

    // Leftward onto the right face: the horizontal component turns.
    ball->setAngle(0.3f);
    // The step goes about 4.8 to the left and 1.5 up, which closes the gap of three while y stays
    // within the flat side face.
    ball->getSprite()->setPosition(hw + r + 3, 0);
    menu->ballMoving();
    EXPECT_EQ(menu->getHitSide(), UIMenu::kHitSideFace);
    // The ball was moving by (-cos 0.3, sin 0.3). Only the sign of x turns, and the upward part is
    // kept.
    EXPECT_NEAR(stepOf(ball->getAngle()).x, std::cos(0.3f), 1e-5);
    EXPECT_NEAR(stepOf(ball->getAngle()).y, std::sin(0.3f), 1e-5);

    // Down-left onto the upper-right corner: the table picks the left end here.
    const float a = 5.5f;
    // Half a radius beyond the corner both ways puts the centre about 0.71 r from it, close enough
    // for a corner contact but outside both flat faces.
    const Vec2 contact(hw + r / 2, hh + r / 2);
    ball->setAngle(a);
    // Placed one step back along the path, so that the single move lands on the contact point.
    ball->getSprite()->setPosition(contact - stepOf(a) * speed);
    menu->ballMoving();
    ASSERT_EQ(menu->getHitSide(), UIMenu::kHitCorner);
    const Vec2 at = ball->getSprite()->getPosition();
    // The centre of the left end circle. Its radius is half the full label height, not the reduced
    // height of the contact test.
    const Vec2 centre(-w / 2 + h / 2, 0);
    const Vec2 away = (at - centre) / (at - centre).length();
    EXPECT_NEAR(stepOf(ball->getAngle()).x, away.x, 1e-4);
    EXPECT_NEAR(stepOf(ball->getAngle()).y, away.y, 1e-4);

    // Far from the title nothing but the move happens.
    ball->setAngle(1.0f);
    ball->getSprite()->setPosition(-100, 100);
    menu->ballMoving();
    EXPECT_FLOAT_EQ(ball->getAngle(), 1.0f);
}

// ---- buttons

TEST_F(UIMenuTest, ReleaseOnAButtonAlwaysSoundsButOnlyAPressedButtonTriggers) {
    RecordingDelegate delegate;
    UIMenu* menu = openMenu(&delegate);
    // The button panel needs these 60 ticks to rise to the place where buttonAt expects it.
    tick(60);

    tap(besideButtons(), buttonAt(UIMenu::kLeaderboardButtonTag));
    EXPECT_EQ(buttonSoundCount(), 1u);
    EXPECT_TRUE(delegate.calls.empty());
    // The release landed on a button that had not been pressed, so it makes the sound but selects
    // nothing.
    EXPECT_EQ(menu->getSelectedTag(), MENU_TAG_NONE);

    // A release on no button is silent.
    tap(buttonAt(UIMenu::kLeaderboardButtonTag), besideButtons());
    // The leaderboard press is kept as a flag even though its own touch ended beside the button,
    // and the releases below build on it.
    EXPECT_EQ(buttonSoundCount(), 1u);
    EXPECT_TRUE(menu->getIsLeaderboardPressed());
    EXPECT_TRUE(delegate.calls.empty());

    // The press is remembered: a later release on the button triggers it, again and again.
    for (int i = 0; i < 2; ++i) tap(besideButtons(), buttonAt(UIMenu::kLeaderboardButtonTag));
    tap(buttonAt(UIMenu::kShareButtonTag), buttonAt(UIMenu::kShareButtonTag));
    // Two releases used the earlier leaderboard press and the third call is the share tap. The
    // flag is not used up by a trigger.
    ASSERT_EQ(delegate.calls.size(), 3u);
    EXPECT_EQ(delegate.calls[0].tag, MENU_TAG_LEADERBOARD);
    EXPECT_EQ(delegate.calls[1].tag, MENU_TAG_LEADERBOARD);
    EXPECT_EQ(delegate.calls[2].tag, MENU_TAG_SHARE);
    EXPECT_EQ(menu->getSelectedTag(), MENU_TAG_SHARE);
    // One sound from the release without a press, two from the leaderboard releases and one from
    // share.
    EXPECT_EQ(buttonSoundCount(), 4u);
    EXPECT_FALSE(menu->getIsStartPressed());

    // Start was never pressed: its release only sounds and clears the value.
    tap(besideButtons(), buttonAt(UIMenu::kStartButtonTag));
    EXPECT_EQ(menu->getSelectedTag(), MENU_TAG_NONE);
    EXPECT_EQ(menu->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(buttonSoundCount(), 5u);
    EXPECT_EQ(menu->getParent(), _scene);

    expectLastSound("sounds/button.mp3");
}

TEST_F(UIMenuTest, StartPressedEarlierTriggersOnALaterReleaseEvenWithoutDelegate) {
    UIMenu* menu = openMenu();
    tick(60);
    const Vec2 home = menu->getPosition();
    // Ends ten units beyond the start button's right edge, short of the share button, which begins
    // at 68.5. The press is remembered but nothing is triggered.
    tap(buttonAt(UIMenu::kStartButtonTag), besideButtons());
    EXPECT_EQ(menu->getNumberOfRunningActions(), 0u);
    // Pressing share does not clear the start flag: the menu keeps one flag per button, so the
    // release on start still counts.
    tap(buttonAt(UIMenu::kShareButtonTag), buttonAt(UIMenu::kStartButtonTag));
    // The one action is the leave jump, which runs on the menu itself and needs no delegate.
    EXPECT_EQ(menu->getNumberOfRunningActions(), 1u);
    followLeaveJumpToItsLastTick(menu, home);
    // The 48th and last tick of the jump, which brings the menu back to where it started.
    tick();
    EXPECT_EQ(menu->getSelectedTag(), MENU_TAG_START);
    EXPECT_EQ(menu->getPosition(), home);
}

}  // namespace
