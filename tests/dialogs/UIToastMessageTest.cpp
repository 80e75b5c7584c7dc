// The toast: the hidden bar and its text per language, the fade sequence, and notices that overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogsTestSupport.h"
#include "dialogs/LocalizedMessages.h"
#include "dialogs/UIToastMessage.h"
#include "engine/base/Log.h"

using namespace engine;
using dialogs_test::DialogsTest;
using overlay_test::boundsOf;
using overlay_test::expectBounds;

namespace {

// 0.1 s, 2 s and 2 s at 60 ticks a second.
constexpr int kFadeInTicks = 6;
constexpr int kHoldTicks = 120;
constexpr int kFadeOutTicks = 120;
constexpr int kNoticeTicks = kFadeInTicks + kHoldTicks + kFadeOutTicks;

// Ticks stand in for time in this fixture. The toast has to be a child of the scene for its fade
// actions to advance with tick(), so tests that watch the fade go through openToast(), while the
// layout test builds its toasts detached.
class UIToastMessageTest : public DialogsTest {
  protected:
    /** A toast placed the way the game scene places it. */
    UIToastMessage* openToast() {
        UIToastMessage* toast = UIToastMessage::create();
        EXPECT_NE(toast, nullptr);
        toast->setPosition(visibleCentre());
        _scene->addChild(toast, 100);
        return toast;
    }
    // rfind with position 0 can match only at the start of the line, so it works as a prefix test.
    // Lines come back in log order and reach back to the last clearLog(), so a test that checks
    // the whole list clears the log first.
    static std::vector<std::string> lengthLines() {
        std::vector<std::string> out;
        for (const std::string& line : getLogLines()) {
            if (line.rfind("length ", 0) == 0) out.push_back(line);
        }
        return out;
    }
};

TEST_F(UIToastMessageTest, BuildsAHiddenBarWithTheTextSizedForTheLanguage) {
    useFrame(Size(480, 800));  // a visible width other than the design's
    const float W = visibleSize().width;
    const float H = visibleSize().height;
    struct Case {
        LanguageType language;
        float fontSize;
    } cases[] = {{LanguageType::ENGLISH, 14},
                 {LanguageType::KOREAN, 12},
                 {LanguageType::JAPANESE, 10},
                 {LanguageType::CHINESE, 14},
                 {LanguageType::OTHER, 14}};
    // The language is set before create() because the font size is fixed at construction. These
    // toasts are never added to a scene, since only the layout is under test.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        setCurrentLanguage(c.language);
        UIToastMessage* toast = UIToastMessage::create();
        ASSERT_NE(toast, nullptr);
        ASSERT_EQ(toast->getChildrenCount(), 1u);
        DrawNode* bar = toast->getBar();
        ASSERT_EQ(toast->getChildren()[0], bar);
        EXPECT_EQ(bar->getLineWidth(), 2.0f);
        EXPECT_EQ(bar->getContentSize(), Size(W - 40, H / 15));
        EXPECT_EQ(bar->getPosition(), Vec2(0, -H / 3));
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->getOpacity(), 0);
        // A round-capped segment of half-width H/15 along the bar's length.
        bar->setOpacity(255);
        // The segment's ends lie at ±(W - 40) / 2 and each round cap adds its radius, H / 15, so
        // the drawn shape is 2 * H / 15 wider than the bar's content size. With H = 480 that is 32
        // units past each end.
        expectBounds(boundsOf(bar, UIToastMessage::kBarColor), -(W - 40) / 2 - H / 15, -H / 15,
                     (W - 40) / 2 + H / 15, H / 15);
        // The bar goes back to the state create() left it in. The opacity was raised only for the
        // measurement.
        bar->setOpacity(0);

        ASSERT_EQ(bar->getChildrenCount(), 1u);
        Label* text = toast->getText();
        ASSERT_EQ(bar->getChildren()[0], text);
        EXPECT_EQ(text->getString(), "");
        EXPECT_TRUE(text->isSystemFont());
        EXPECT_EQ(text->getFontName(), "fonts/arial.ttf");
        EXPECT_EQ(text->getFontSize(), c.fontSize);
        EXPECT_EQ(text->getTextColor(), Color4B::WHITE);
        EXPECT_TRUE(text->isBold());
        EXPECT_EQ(text->getHorizontalAlignment(), TextHAlignment::CENTER);
        EXPECT_EQ(text->getPosition(), Vec2(0, 0));
        EXPECT_EQ(text->getOpacity(), 255);
        // Nothing else holds this detached toast, so draining the pool frees it before the next
        // language builds its own.
        AutoreleasePool::getInstance().drain();
    }
}

TEST_F(UIToastMessageTest, TheSizeIsDecidedWhenTheToastIsBuilt) {
    setCurrentLanguage(LanguageType::JAPANESE);
    UIToastMessage* toast = openToast();
    // The switch to English changes the looked-up message but not the label, which keeps the
    // Japanese size of 10 from its construction.
    setCurrentLanguage(LanguageType::ENGLISH);
    toast->fadedAnimation(getLocalizedMessage(LOCALIZED_MESSAGE_NO_SAVED_DATA));
    EXPECT_EQ(toast->getText()->getFontSize(), 10);
    EXPECT_EQ(toast->getText()->getString(), "No saved data.");
}

TEST_F(UIToastMessageTest, NoticeFadesInHoldsFadesOutAndHides) {
    UIToastMessage* toast = openToast();
    DrawNode* bar = toast->getBar();
    // Drops what building the toast may have logged, so the list below holds this notice's line
    // alone.
    clearLog();
    toast->fadedAnimation("No saved data.");
    EXPECT_EQ(toast->getText()->getString(), "No saved data.");
    EXPECT_EQ(lengthLines(), std::vector<std::string>{"length 14"});
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->getOpacity(), 0);

    // Three of six ticks put the opacity near the middle. The bounds are loose so that the test
    // does not depend on rounding.
    tick(kFadeInTicks / 2);
    EXPECT_GT(bar->getOpacity(), 0);
    EXPECT_LT(bar->getOpacity(), 255);
    // Subtracting the half already run keeps the sum at kFadeInTicks even if that constant becomes
    // odd.
    tick(kFadeInTicks - kFadeInTicks / 2);
    EXPECT_EQ(bar->getOpacity(), 255);
    tick(kHoldTicks);
    EXPECT_EQ(bar->getOpacity(), 255);
    // With 119 of 120 ticks done about 1/120 of 255 is left, roughly 2, hence the range between 0
    // and 10. The bar must stay visible until the very last tick.
    tick(kFadeOutTicks - 1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->getOpacity(), 0);
    EXPECT_LT(bar->getOpacity(), 10);
    // The text is the bar's child: seen with it, at its own full opacity.
    EXPECT_EQ(toast->getText()->getOpacity(), 255);
    tick();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getOpacity(), 0);
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

    // The same toast shows the next notice from the start.
    toast->fadedAnimation("Please use in stop state.");
    // The whole sequence is 6 + 120 + 120 = 246 ticks, so the bar is still visible after 245.
    // Anything left over from the first notice would shift that end.
    tick(kNoticeTicks - 1);
    EXPECT_TRUE(bar->isVisible());
    tick();
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(UIToastMessageTest, ANewNoticeReplacesTheOneShowingAndGetsTheWholeSequence) {
    UIToastMessage* toast = openToast();
    DrawNode* bar = toast->getBar();
    toast->fadedAnimation("Please use in stop state.");
    // Sixty ticks are the 6 of the fade-in and 54 of the hold, so the bar is at full opacity when
    // the second notice arrives.
    tick(60);
    toast->fadedAnimation("No saved data.");
    EXPECT_EQ(toast->getText()->getString(), "No saved data.");
    // A count of one shows that the first sequence was stopped. Two running together would both
    // drive the opacity, and the older one would hide the bar early.
    EXPECT_EQ(bar->getNumberOfRunningActions(), 1u);
    // The first notice would be half faded by now; the second still holds at full strength.
    tick(kFadeInTicks + kHoldTicks);
    EXPECT_EQ(bar->getOpacity(), 255);
    // And it stays past the end of the first.
    tick(kFadeOutTicks - 1);
    // The first notice would have ended 186 ticks after the second began (246 - 60). This point is
    // 245 ticks after it, one short of the second's own end.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->getOpacity(), 0);
    tick();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
}

TEST_F(UIToastMessageTest, LengthCountsCharactersAndAnEmptyTextStillShowsTheBar) {
    setCurrentLanguage(LanguageType::KOREAN);
    UIToastMessage* toast = openToast();
    clearLog();
    // The Korean text has 12 syllables, two spaces and a full stop, which makes 15 characters.
    // Counted in UTF-8 bytes it would be 39, so the logged length tells the two apart.
    toast->fadedAnimation(getLocalizedMessage(LOCALIZED_MESSAGE_STATUS_SAVED));
    EXPECT_EQ(toast->getText()->getString(), "현재 상태가 저장되었습니다.");
    toast->fadedAnimation("");
    // A null pointer counts as an empty text: it logs length 0 and leaves the label empty.
    toast->fadedAnimation(nullptr);
    EXPECT_EQ(lengthLines(), (std::vector<std::string>{"length 15", "length 0", "length 0"}));
    EXPECT_EQ(toast->getText()->getString(), "");
    // No tick passed between the three calls, and each one restarts the sequence, so the full 246
    // ticks count from the last call.
    tick(kNoticeTicks - 1);
    EXPECT_TRUE(toast->getBar()->isVisible());
    tick();
    EXPECT_FALSE(toast->getBar()->isVisible());
}

}  // namespace
