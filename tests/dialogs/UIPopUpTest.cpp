// The yes/no question: layout, entrance, which touches answer and how, the leave move and its report.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "DialogsTestSupport.h"
#include "dialogs/LocalizedMessages.h"
#include "dialogs/UIPopUp.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

using namespace engine;
using namespace overlay_test;
using dialogs_test::DialogsTest;

namespace {

// Drives the yes/no dialog with simulated touches and ticks, and records what its listener hears.
// The fixture opens a question in the scene, lets the entrance finish and clears the sound record,
// so a test starts from a still, silent dialog. Touches are aimed by Spot, and an accepted answer
// is followed through its sound, the leave move and the report on the last tick. The delegate
// notes tag, answer and position before it runs any handler, so the record does not depend on what
// the handler does to the dialog.
class RecordingDelegate : public UIPopUpDelegate {
  public:
    struct Call {
        int tag;
        bool isNo;
        Vec2 position;
    };
    void doPopUpItemClicked(UIPopUp* popUp, bool isNo) override {
        calls.push_back({popUp->getTag(), isNo, popUp->getPosition()});
        if (onCall) onCall(popUp);
    }
    std::vector<Call> calls;
    std::function<void(UIPopUp*)> onCall;
};

enum class Spot { No, Yes, Message, Backdrop };

class UIPopUpTest : public DialogsTest {
  protected:
    // The listener's record is compared with this tag, and the scene is searched by it to see
    // whether the dialog is still there.
    static constexpr int kQuestionTag = 3;

    /** A dialog opened the way the game scene opens a question, its entrance finished. */
    UIPopUp* openPopUp(UIPopUpDelegate* delegate, const char* message = "Quit?") {
        UIPopUp* popUp = show(UIPopUp::create(message), delegate, kQuestionTag, 10);
        popUp->scaleAnimation();
        // Exactly the length of the entrance: 6 ticks to stretch and 24 to settle.
        tick(30);
        AudioEngine::getInstance().clearRecord();
        return popUp;
    }

    /** World location of a spot of a dialog at the centre, shifted by `offset`. */
    Vec2 at(Spot spot, const Vec2& offset = Vec2()) const {
        // A quarter of the panel height, which is two thirds of the width. For W = 320 that is
        // 213.33 / 4 = 53.33; the message stands this far above the centre and the buttons this
        // far below.
        const float quarter = visibleSize().width * 2 / 3 / 4;
        Vec2 local;
        switch (spot) {
            case Spot::No:
                // NO is 100x50 around x = -60, so its right edge is at -10 and its lower edge 25
                // below its middle. The spot at x = -15 and 20 down is 5 inside both edges.
                local = Vec2(-60 + 45, -quarter - 20);  // near a corner, still inside
                break;
            case Spot::Yes:
                // The opposite corner for YES: 5 inside its left edge at x = 10 and 5 below its
                // top edge.
                local = Vec2(60 - 45, -quarter + 20);
                break;
            case Spot::Message:
                local = Vec2(0, quarter);
                break;
            case Spot::Backdrop:
                // Near the bottom of the visible area and outside the panel, whose lower edge is
                // only W / 3 below the centre.
                local = Vec2(0, -visibleSize().height / 2 + 5);
                break;
        }
        return visibleCentre() + local + offset;
    }
    void tapSpots(Spot began, Spot ended, const Vec2& offset = Vec2()) {
        tap(at(began, offset), at(ended, offset));
    }
};

TEST_F(UIPopUpTest, BuildsTheLayoutOnEveryScreenShape) {
    for (const ScreenShape& frame : kScreenShapes) {
        SCOPED_TRACE(frame);
        useFrame(frame.pixels);
        ASSERT_EQ(visibleSize(), frame.visible);
        const float W = visibleSize().width;
        const float panelHeight = 2 * W / 3;
        // The fixture has set the language to English, so the text expected below is the English
        // one, with its line break.
        const char* question = getLocalizedMessage(LOCALIZED_MESSAGE_ASK_RESUME);
        UIPopUp* popUp = UIPopUp::create(question);
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->getDelegate(), nullptr);
        // The dialog starts with NO as its remembered answer, which decides what a first touch
        // from outside the buttons can do.
        EXPECT_FALSE(popUp->getIsYes());

        const std::vector<Node*>& children = popUp->getChildren();
        ASSERT_EQ(children.size(), 2u);
        expectBackdrop(children[0], visibleSize());

        DrawNode* panel = popUp->getPanel();
        ASSERT_EQ(children[1], panel);
        EXPECT_EQ(panel->getLineWidth(), 2.0f);
        EXPECT_EQ(panel->getPosition(), Vec2(0, 0));
        EXPECT_EQ(panel->getContentSize(), Size(W, panelHeight));
        // Half of the 2 W / 3 height on either side of the middle gives W / 3 up and down.
        expectBounds(boundsOf(panel, UIPopUp::kPanelColor), -W / 2, -W / 3, W / 2, W / 3);

        const std::vector<Node*>& items = panel->getChildren();
        ASSERT_EQ(items.size(), 3u);
        auto* message = dynamic_cast<Label*>(items[0]);
        // Stops here if the first item is not a label, since the checks below go through the
        // pointer.
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), "Do you want to start again\nfrom the saved state?");
        EXPECT_TRUE(message->isSystemFont());
        EXPECT_EQ(message->getFontName(), "Arial");
        EXPECT_EQ(message->getFontSize(), 18);
        EXPECT_EQ(message->getTextColor(), Color4B::WHITE);
        EXPECT_TRUE(message->isBold());
        EXPECT_EQ(message->getHorizontalAlignment(), TextHAlignment::CENTER);
        EXPECT_EQ(message->getPosition(), Vec2(0, panelHeight / 4));

        const std::pair<int, const char*> buttons[] = {{UIPopUp::kNoButtonTag, "NO"},
                                                       {UIPopUp::kYesButtonTag, "YES"}};
        for (std::size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(buttons[i].second);
            Node* button = items[1 + i];
            // NO comes first, at x = -60, and YES second, at x = 60, both a quarter of the panel
            // height below the middle.
            expectButton(button, buttons[i].first, Size(100, 50), Vec2(i == 0 ? -60 : 60, -panelHeight / 4));
            ASSERT_EQ(button->getChildrenCount(), 1u);
            expectLabel(button->getChildren()[0], buttons[i].second, "fonts/arial.ttf", 16,
                        Color4B(208, 234, 230, 255), Vec2(0, 0));
        }
        // Lets go of this pass's dialog, which has no parent, before the next screen shape is set.
        AutoreleasePool::getInstance().drain();
    }
}

TEST_F(UIPopUpTest, EntranceStretchesThePanelAndSettles) {
    UIPopUp* popUp = UIPopUp::create("Quit?");
    ASSERT_NE(popUp, nullptr);
    // Opened by hand and not through openPopUp, which would already have run the entrance to its
    // end.
    popUp->setPosition(visibleCentre());
    _scene->addChild(popUp, 10);
    popUp->scaleAnimation();
    DrawNode* panel = popUp->getPanel();
    EXPECT_EQ(panel->getScaleX(), 1.0f);
    // Read before any tick: scaleAnimation sets the squashed height at once and does not wait for
    // the first frame.
    EXPECT_EQ(panel->getScaleY(), 0.8f);
    tick(6);  // 0.1 s
    EXPECT_EQ(panel->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(panel->getScaleY(), 1.2f);
    tick(12);
    EXPECT_GT(panel->getScaleY(), 1.0f);
    EXPECT_LT(panel->getScaleY(), 1.2f);
    tick(12);  // 0.4 s more
    EXPECT_FLOAT_EQ(panel->getScaleY(), 1.0f);
    EXPECT_EQ(panel->getNumberOfRunningActions(), 0u);
    // Only the panel is animated, so the dialog as a whole stays where it was put.
    EXPECT_EQ(popUp->getPosition(), visibleCentre());
    EXPECT_TRUE(AudioEngine::getInstance().getEffectRecord().empty());
}

// The remembered button changes only when a touch begins on a button, and NO stands in for it
// until then. So a touch from the backdrop to NO answers on a new dialog, while one to YES does
// not. In "YES off, NO off, then to NO", the first two taps store YES and then NO without
// answering, and the third ends on the stored NO. A touch that begins on the message or backdrop
// leaves the memory as it was.
TEST_F(UIPopUpTest, AnswerNeedsTheTouchToEndOnTheButtonItLastBeganOn) {
    struct Case {
        const char* name;
        std::vector<std::pair<Spot, Spot>> taps;
        std::optional<bool> isNo;  // empty: the dialog stays
    } cases[] = {
        {"YES on YES", {{Spot::Yes, Spot::Yes}}, false},
        {"NO on NO", {{Spot::No, Spot::No}}, true},
        {"YES to NO", {{Spot::Yes, Spot::No}}, std::nullopt},
        {"NO to YES", {{Spot::No, Spot::Yes}}, std::nullopt},
        {"backdrop to NO, no button touched before", {{Spot::Backdrop, Spot::No}}, true},
        {"backdrop to YES, no button touched before", {{Spot::Backdrop, Spot::Yes}}, std::nullopt},
        {"YES off, then elsewhere to YES", {{Spot::Yes, Spot::Backdrop}, {Spot::Message, Spot::Yes}}, false},
        {"YES off, then elsewhere to NO",
         {{Spot::Yes, Spot::Message}, {Spot::Backdrop, Spot::No}},
         std::nullopt},
        {"YES off, NO off, then to NO",
         {{Spot::Yes, Spot::Backdrop}, {Spot::No, Spot::Message}, {Spot::Backdrop, Spot::No}},
         true},
    };
    const float H = visibleSize().height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate delegate;
        UIPopUp* popUp = openPopUp(&delegate);
        const Vec2 home = popUp->getPosition();
        // No ticks run between the taps, which works because only the last tap of a case can give
        // an answer.
        for (const auto& [began, ended] : c.taps) tapSpots(began, ended);

        if (!c.isNo) {
            // Longer than the 48 ticks of a leave move, so a move started by mistake would have
            // reported by now.
            tick(60);
            EXPECT_TRUE(delegate.calls.empty());
            EXPECT_TRUE(AudioEngine::getInstance().getEffectRecord().empty());
            EXPECT_EQ(popUp->getParent(), _scene);
            EXPECT_EQ(popUp->getPosition(), home);
            EXPECT_EQ(popUp->getNumberOfRunningActions(), 0u);
        } else {
            // The sound is checked before any tick, so it belongs to the touch and not to the end
            // of the move.
            ASSERT_EQ(buttonSoundCount(), 1u);
            expectLastSound("sounds/button.mp3");
            followLeaveJumpToItsLastTick(popUp, home);
            EXPECT_TRUE(delegate.calls.empty());
            // The 48th tick at 1/60 s. The answer must arrive on this one and not earlier.
            tick();  // 0.8 s
            ASSERT_EQ(delegate.calls.size(), 1u);
            EXPECT_EQ(delegate.calls[0].tag, kQuestionTag);
            EXPECT_EQ(delegate.calls[0].isNo, *c.isNo);
            // Reported from one visible height above its place; by the time the tick is over the
            // dialog stands at home again.
            EXPECT_EQ(delegate.calls[0].position, Vec2(home.x, home.y + H));
            EXPECT_EQ(popUp->getPosition(), home);
            // Waits past the length of another leave move to show that one answer is reported once
            // and sounded once.
            tick(60);
            EXPECT_EQ(delegate.calls.size(), 1u);
            EXPECT_EQ(buttonSoundCount(), 1u);
        }
        // The delegate belongs to this pass of the loop, so the dialog that points to it has to
        // leave the scene first.
        popUp->removeFromParent();
        AudioEngine::getInstance().clearRecord();
    }
}

// With no listener to decide what happens next, this dialog takes itself out of the scene at the
// end of its leave move, whichever button was meant to be heard.
TEST_F(UIPopUpTest, WithoutListenerTheDialogLeavesSilentlyForGood) {
    UIPopUp* popUp = openPopUp(nullptr);
    tapSpots(Spot::Yes, Spot::Yes);
    EXPECT_EQ(buttonSoundCount(), 1u);
    // One tick short of the full 48, so the dialog must still be in the scene.
    tick(47);
    EXPECT_EQ(popUp->getParent(), _scene);
    // Counted just before the last tick, so the drop checked below can only come from that tick.
    const long before = Ref::getLiveObjectCount();
    tick();
    // Looked up by tag, since the popUp pointer may no longer be valid after the last tick.
    EXPECT_EQ(_scene->getChildByTag(kQuestionTag), nullptr);
    EXPECT_LT(Ref::getLiveObjectCount(), before);
    // Nothing is left to claim the touch.
    tap(visibleCentre(), visibleCentre());
    // An empty claimedBy on the latest input entry means that no listener took the touch.
    EXPECT_EQ(EventDispatcher::getInstance().getInputRecord().back().claimedBy, "");
}

TEST_F(UIPopUpTest, NullMessageAsksNothing) {
    UIPopUp* popUp = UIPopUp::create(nullptr);
    ASSERT_NE(popUp, nullptr);
    // A null message still produces the label, with empty text, so the panel's first child remains
    // the message and the buttons keep their places after it.
    EXPECT_EQ(static_cast<Label*>(popUp->getPanel()->getChildren()[0])->getString(), "");
}

}  // namespace
