// The notice drawn over the running scene: where it shows, what it claims, how a tap closes it, and that
// the world keeps ticking underneath.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/NoticeOverlay.h"
#include "engine/services/Clipboard.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

// Shows notices over a running scene and checks their place, their texts and how they close. Below
// them lies a layer that claims and counts the touches it gets, with a timer that counts ticks, so
// the tests can tell whether a notice held back input or time. A tap is a Began and an Ended at
// the same point, and the notice currently shown is looked up through its scene. The last test
// leaves notices aside and checks that clipboard text passes through the backend.
class NoticeOverlayTest : public testing::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        _scene = runScene();
        // A layer under the notice that claims whatever reaches it, and a timer that counts ticks.
        Layer* under = Layer::create();
        // Order 5 puts the layer above ordinary children, and the notice still has to come before
        // it.
        _scene->addChild(under, 5);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++_underBegan;
            return true;
        };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, under);
        // The interval is exactly one tick, so 30 ticks must give a count of 30.
        under->schedule([this](float) { ++_ticks; }, kTickSeconds, "count");
    }
    static void tap(float x, float y) {
        EventDispatcher::getInstance().dispatchTouch(TouchPhase::Began, Vec2(x, y));
        EventDispatcher::getInstance().dispatchTouch(TouchPhase::Ended, Vec2(x, y));
    }
    static std::vector<Label*> labels(Node* notice) {
        std::vector<Label*> found;
        for (Node* child : notice->getChildren()) {
            // Only direct children that are labels are kept, in child order. The tests rely on
            // that order for title, lines and hint.
            if (auto* label = dynamic_cast<Label*>(child)) found.push_back(label);
        }
        return found;
    }

    Scene* _scene = nullptr;
    int _underBegan = 0;
    int _ticks = 0;
};

TEST_F(NoticeOverlayTest, ShowsCentredAboveTheSceneAndATapAnywhereClosesItOnce) {
    NoticeOverlay* notice = NoticeOverlay::show(_scene, "Leaderboard", {"1.  57", "2.  31"});
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), _scene);
    EXPECT_EQ(notice->getLocalZOrder(), NoticeOverlay::kZOrder);
    // (160, 240) is the middle of a 320 × 480 area.
    EXPECT_EQ(notice->getPosition(), Vec2(160, 240));
    EXPECT_EQ(NoticeOverlay::getShown(_scene), notice);
    RefPtr<NoticeOverlay> keep(notice);  // to close it once more after the tap has freed it from the scene
    int closed = 0;
    notice->setOnClosed([&] { ++closed; });

    tick(30);
    EXPECT_EQ(_ticks, 30) << "the world does not wait for the notice";
    tap(10, 470);  // far outside the panel
    EXPECT_EQ(_underBegan, 0) << "the closing tap is the notice's";
    EXPECT_EQ(NoticeOverlay::getShown(_scene), nullptr);
    EXPECT_EQ(closed, 1);
    // Closing a notice that is already closed must do nothing, so the callback does not run again.
    notice->close();
    EXPECT_EQ(closed, 1);
    tap(10, 470);
    // With the notice gone, the same point reaches the layer.
    EXPECT_EQ(_underBegan, 1);
}

TEST_F(NoticeOverlayTest, ANewNoticeTakesThePlaceOfTheShownOne) {
    NoticeOverlay* first = NoticeOverlay::show(_scene, "One", {});
    // Showing the second notice removes the first, so this reference is needed to look at it
    // afterwards.
    RefPtr<NoticeOverlay> keep(first);
    NoticeOverlay* second = NoticeOverlay::show(_scene, "Two", {"line"});
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(NoticeOverlay::getShown(_scene), second);
    int notices = 0;
    // Each comparison adds 0 or 1, which counts the children with the notice's name.
    for (Node* child : _scene->getChildren()) notices += child->getName() == NoticeOverlay::kName;
    EXPECT_EQ(notices, 1);
}

TEST_F(NoticeOverlayTest, TextsFitThePanelAndCoverKoreanAndJapanese) {
    const std::string longPath =
        "/home/someone/.local/share/zantic/with/a/rather/deep/folder/screenshot1.png";
    NoticeOverlay* notice = NoticeOverlay::show(_scene, "공유 · 共有", {longPath, "점수 57", "スコア 57"});
    ASSERT_NE(notice, nullptr);
    // Texts may take up the panel's width less 28 units.
    const float inner = notice->getPanelSize().width - 28;
    ASSERT_EQ(labels(notice).size(), 5u);  // title, three lines, the closing hint
    // This starts above any real position so that the first label passes. After that each label
    // must be lower than the one before.
    float previousY = 1e9f;
    for (Label* label : labels(notice)) {
        // The content size does not include the scale, so the width on the panel is the product of
        // the two.
        EXPECT_LE(label->getContentSize().width * label->getScaleX(), inner + 1e-3f) << label->getString();
        EXPECT_EQ(label->getMissingGlyphCount(), 0u) << label->getString();
        EXPECT_LT(label->getPositionY(), previousY) << "top to bottom";
        previousY = label->getPositionY();
    }
    // Index 1 is the first line after the title, here the long path.
    EXPECT_LT(labels(notice)[1]->getScaleX(), 1.0f) << "the long path is shrunk to fit";
}

TEST_F(NoticeOverlayTest, TheHintAtTheFootIsInTheLanguageOfTheMomentItShows) {
    // The language is global, so it is saved here and put back at the end for the other tests.
    const LanguageType saved = getCurrentLanguage();
    const std::string english = NoticeOverlay::getCloseHint(LanguageType::ENGLISH);
    EXPECT_EQ(english, "Tap to close");
    for (LanguageType language : {LanguageType::KOREAN, LanguageType::JAPANESE, LanguageType::GERMAN}) {
        SCOPED_TRACE(static_cast<int>(language));
        setCurrentLanguage(language);
        NoticeOverlay* notice = NoticeOverlay::show(_scene, "Leaderboard", {"1.  57"});
        setCurrentLanguage(LanguageType::ENGLISH);  // a later change leaves the shown notice as it is
        // The hint is the last label. It is read after the switch to English, so it shows that the
        // text was fixed when the notice appeared.
        const std::string hint = labels(notice).back()->getString();
        EXPECT_EQ(hint, NoticeOverlay::getCloseHint(language));
        // German has no hint of its own and gets the English one, while Korean and Japanese must
        // differ from it.
        EXPECT_EQ(hint == english, language == LanguageType::GERMAN) << hint;
    }
    setCurrentLanguage(saved);
}

TEST_F(NoticeOverlayTest, NothingShowsWithoutAScene) {
    EXPECT_EQ(NoticeOverlay::show(nullptr, "x", {}), nullptr);
}

TEST_F(NoticeOverlayTest, TheClipboardGoesThroughTheBackend) {
    EXPECT_TRUE(Clipboard::setText("/tmp/screenshot1.png"));
    EXPECT_EQ(_backend.getClipboardText(), "/tmp/screenshot1.png");
    Director::getInstance().setBackend(nullptr);
    // Without a backend the call reports failure instead of needing one.
    EXPECT_FALSE(Clipboard::setText("x"));
    // The Director is shared beyond this test, so the fixture's backend is put back.
    Director::getInstance().setBackend(&_backend);
}

}  // namespace
}  // namespace engine
