// The director: first scene, replacing scenes (the zoom-flip transition), freeing the old one.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/Action.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

using testing::boundsOf;

/** A scene filled with one colour and `extra` plain children; notes whether it is gone. */
class Stage : public Scene {
  public:
    // Autoreleased, so a test that wants to keep a stage must hand it to the director before the
    // pool lets it go.
    static Stage* create(const Color4B& color, int extra = 0) {
        return createAutoreleased<Stage>(color, extra);
    }
    // Samples the running scene while this one is still being built, which is what lets a test
    // prove that the old scene had not yet been stopped at that point.
    bool init(const Color4B& color, int extra) {
        if (!Scene::init()) return false;
        // Built while the previous scene still runs.
        previousWasRunning = Director::getInstance().getRunningScene() != nullptr &&
                             Director::getInstance().getRunningScene()->isRunning();
        // The colour layer goes in before the plain children: the first-scene test reads it as
        // child 0, and its vertices are what frameRed() looks at.
        addChild(LayerColor::create(color));
        for (int i = 0; i < extra; ++i) addChild(Node::create());
        return true;
    }
    // Counts destruction, not leaving the stage, so tests can tell a scene that has stopped
    // running from one that is really gone.
    ~Stage() override { ++freed; }
    bool previousWasRunning = false;
    // Shared by all stages and kept between tests, hence the zeroing in SetUp().
    static inline int freed = 0;
};

class DirectorTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Zeroed after the base set-up, so a stage destroyed in there would not be counted.
        Stage::freed = 0;
    }
    static Director& director() { return Director::getInstance(); }
    /** Bounds of what the frame shows now. */
    static Rect frameBounds() {
        // The render list is rebuilt here; without this the bounds would be those of an earlier
        // frame.
        director().buildFrame();
        return boundsOf(director().getRenderList());
    }
    // Red of the first vertex tells which scene is showing, given one stage with red 255 and one
    // with red 0. The list must not be empty, since front() needs an element.
    static std::uint8_t frameRed() {
        director().buildFrame();
        return director().getRenderList().getVertices().front().color.r;
    }
};

TEST_F(DirectorTest, RunWithSceneStartsTheFirstSceneOnly) {
    Stage* first = Stage::create(Color4B::BLACK);
    director().runWithScene(first);
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_TRUE(first->isRunning());
    EXPECT_TRUE(first->getChildren()[0]->isRunning());
    // A second call while a scene runs is ignored: the white stage does not take over.
    director().runWithScene(Stage::create(Color4B::WHITE));
    EXPECT_EQ(director().getRunningScene(), first);
    EXPECT_EQ(director().getWinSize(), Size(320, 480));
    EXPECT_EQ(first->getContentSize(), Size(320, 480));
}

TEST_F(DirectorTest, ZoomFlipBuildsTheNewSceneFirstMutesInputAndThenFreesTheOldScene) {
    Stage* old = Stage::create(Color4B(255, 0, 0, 255), 50);
    director().runWithScene(old);
    int oldTimer = 0;
    // An interval of 0 fires on every tick, so the counter equals the ticks the scene has run: 1
    // after the tick below.
    old->schedule([&oldTimer](float) { ++oldTimer; }, 0.0f, "t");
    tick();

    Stage* next = Stage::create(Color4B(0, 0, 255, 255));
    EXPECT_TRUE(next->previousWasRunning);
    int heard = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&heard](Touch*, Event*) {
        ++heard;
        return true;
    };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, next);
    int newTimer = 0;
    next->schedule([&newTimer](float) { ++newTimer; }, 0.0f, "t");
    // Taken once both scenes, their timers and the listener exist, so the later difference is due
    // to the old scene alone.
    const long withBoth = Ref::getLiveObjectCount();

    director().replaceSceneWithZoomFlip(next, 0.6f);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_TRUE(director().isInTransition());
    EXPECT_FALSE(old->isRunning());
    // 0.6 s at 60 ticks a second is 36 ticks; 35 stop one short of the end.
    tick(35);
    // A whole touch, not just its start, so nothing is left down when input comes back.
    EventDispatcher::getInstance().dispatchTouch(TouchPhase::Began, Vec2(10, 10));
    EventDispatcher::getInstance().dispatchTouch(TouchPhase::Ended, Vec2(10, 10));
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(Stage::freed, 0);
    EXPECT_EQ(oldTimer, 1);   // the old scene has left: its timers stop
    EXPECT_EQ(newTimer, 35);  // the new one runs during the transition

    tick();  // the 36th tick of 0.6 s ends it
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(Stage::freed, 1);
    EXPECT_EQ(Ref::getLiveObjectCount(), withBoth - 52);  // the old scene, its colour layer, 50 nodes
    // The same touch is now heard, which shows that the end of the transition turned input on
    // again.
    EventDispatcher::getInstance().dispatchTouch(TouchPhase::Began, Vec2(10, 10));
    EXPECT_EQ(heard, 1);
}

TEST_F(DirectorTest, ZoomFlipFrameSqueezesThePictureHorizontally) {
    director().runWithScene(Stage::create(Color4B(255, 0, 0, 255)));
    // No tick has passed yet, so the director's tick count doubles as the time within the
    // transition.
    director().replaceSceneWithZoomFlip(Stage::create(Color4B(0, 0, 255, 255)), 0.6f);
    const Rect full(0, 0, 320, 480);
    EXPECT_EQ(frameBounds().size, full.size);
    EXPECT_EQ(frameRed(), 255);  // the old scene turns away first

    struct Case {
        int tick;
        std::uint8_t red;
    };
    // Half of the 36 ticks is 18: ticks 9 and 15 still show the old red scene, 21 and 30 the new
    // blue one.
    for (const Case& c : {Case{9, 255}, Case{15, 255}, Case{21, 0}, Case{30, 0}}) {
        SCOPED_TRACE(c.tick);
        // The cases name absolute ticks, so only the difference is run: 9, then 6, 6 and 9.
        tick(c.tick - static_cast<int>(director().getTickCount()));
        const Rect shown = frameBounds();
        EXPECT_EQ(frameRed(), c.red);
        const float widthShare = shown.size.width / full.size.width;
        const float heightShare = shown.size.height / full.size.height;
        EXPECT_LT(heightShare, 1.0f);              // zoomed out
        EXPECT_LT(widthShare, heightShare);        // and squeezed sideways
        EXPECT_NEAR(shown.getMidX(), 160, 1e-3f);  // about the centre of the visible area
        EXPECT_NEAR(shown.getMidY(), 240, 1e-3f);
    }
    // 30 + 6 = 36, the last tick of the transition; the picture is back to full size.
    tick(6);
    EXPECT_FALSE(director().isInTransition());
    EXPECT_EQ(frameBounds().size, full.size);
    EXPECT_EQ(frameRed(), 0);
}

TEST_F(DirectorTest, ReplaceSceneFreesTheOldSceneAfterTheTick) {
    Stage* old = Stage::create(Color4B::BLACK);
    director().runWithScene(old);
    tick();
    Stage* next = Stage::create(Color4B::WHITE);
    // The switch is immediate, but the old scene lives on until the next tick, because the call
    // may come from one of its own callbacks.
    director().replaceScene(next);
    EXPECT_EQ(director().getRunningScene(), next);
    EXPECT_FALSE(old->isRunning());
    EXPECT_FALSE(director().isInTransition());
    EXPECT_TRUE(EventDispatcher::getInstance().isEnabled());
    EXPECT_EQ(Stage::freed, 0);  // not under the caller's feet
    tick();
    EXPECT_EQ(Stage::freed, 1);
}

TEST_F(DirectorTest, ReplacingDuringATransitionFinishesItFirst) {
    director().runWithScene(Stage::create(Color4B::BLACK));
    director().replaceSceneWithZoomFlip(Stage::create(Color4B::WHITE), 0.6f);
    tick(10);
    Stage* last = Stage::create(Color4B::BLACK);
    // Ten ticks into the first transition. Ending it makes the white stage the old scene and lets
    // the black one go, which the next tick confirms.
    director().replaceSceneWithZoomFlip(last, 0.6f);
    tick();
    EXPECT_EQ(Stage::freed, 1);
    // With the tick above this makes 36, counted from the second call; the ten ticks before it do
    // not shorten the new transition.
    tick(35);
    EXPECT_EQ(Stage::freed, 2);
    EXPECT_EQ(director().getRunningScene(), last);
    // Two transitions muted input, and one of them was cut short, yet it ends up enabled.
    EXPECT_TRUE(EventDispatcher::getInstance().isEnabled());
}

class DirectorViewTest : public testing::BackendTest {};

TEST_F(DirectorViewTest, ViewOpensTheBackendWindowAndSetsTheVisibleArea) {
    EXPECT_EQ(_backend.getTitle(), "Zantic");
    // 480 / 320 and 720 / 480 are both 1.5, so nothing is cropped and the visible area is the
    // whole design.
    EXPECT_EQ(_backend.getFramePixelSize(), Size(480, 720));
    EXPECT_EQ(Director::getInstance().getVisibleSize(), Size(320, 480));
    EXPECT_EQ(Director::getInstance().getVisibleOrigin(), Vec2::ZERO);
    Director::getInstance().runWithScene(Stage::create(Color4B::BLACK));
    Director::getInstance().drawFrame();
    EXPECT_EQ(_backend.getPresentedFrameCount(), 1u);
    // The colour layer is one rectangle, drawn as two triangles.
    EXPECT_EQ(_backend.getLastTriangleCount(), 2u);
}

}  // namespace
}  // namespace engine
