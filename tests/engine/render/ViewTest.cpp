// The view's cover-and-crop of the 320 × 480 design (a wide frame barred at the sides instead), and window
// pixels back to design units.
#include <gtest/gtest.h>

#include "engine/render/View.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

RefPtr<View> designView(const Size& frame) {
    RefPtr<View> view = View::createWithFrameSize("Zantic", frame);
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NoBorder);
    AutoreleasePool::getInstance().drain();
    return view;
}

void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST(ViewTest, NoBorderCoversTheFrameAndCropsTheRest) {
    struct Case {
        Size frame;
        float scale;
        Size visible;
        Vec2 origin;
    };
    const Case cases[] = {
        {{320, 480}, 1.0f, {320, 480}, {0, 0}},
        {{480, 720}, 1.5f, {320, 480}, {0, 0}},
        {{480, 1000}, 1000.0f / 480, {230.4f, 480}, {44.8f, 0}},  // tall: the sides cropped
        {{320, 1024}, 1024.0f / 480, {150, 480}, {85, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << " x " << c.frame.height);
        RefPtr<View> view = designView(c.frame);
        EXPECT_FLOAT_EQ(view->getScale(), c.scale);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-3f);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-3f);
        expectNear(view->getVisibleOrigin(), c.origin);
        EXPECT_EQ(view->getDesignResolutionSize(), Size(320, 480));

        // Pixels have their origin at the top-left: the frame's corners are the visible area's.
        const Vec2 o = c.origin;
        expectNear(view->convertPixelToDesign(0, 0), {o.x, o.y + c.visible.height});
        expectNear(view->convertPixelToDesign(c.frame.width, c.frame.height), {o.x + c.visible.width, o.y});
        expectNear(view->convertPixelToDesign(c.frame.width / 2, c.frame.height / 2), {160, 240});
    }
}

TEST(ViewTest, AFrameWiderThanTheDesignShowsAllOfItWithBarsAtTheSides) {
    struct Case {
        Size frame;
        float scale, barWidth;  // pixels per unit, and pixels of each side bar
    };
    const Case cases[] = {{{720, 480}, 1.0f, 200}, {{800, 480}, 1.0f, 240}, {{1024, 768}, 1.6f, 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << " x " << c.frame.height);
        RefPtr<View> view = designView(c.frame);
        EXPECT_FLOAT_EQ(view->getScale(), c.scale);
        EXPECT_EQ(view->getFrameSize(), c.frame);
        EXPECT_EQ(view->getVisibleSize(), Size(320, 480));
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
        EXPECT_FLOAT_EQ(view->getPixelDensity(), c.scale);
        // The design's corners sit at the inner edges of the bars, its centre at the frame's.
        expectNear(view->convertPixelToDesign(c.barWidth, 0), {0, 480});
        expectNear(view->convertPixelToDesign(c.frame.width - c.barWidth, c.frame.height), {320, 0});
        expectNear(view->convertPixelToDesign(c.frame.width / 2, c.frame.height / 2), {160, 240});
    }
    // A frame of exactly the design's shape is neither cropped nor barred.
    RefPtr<View> exact = designView({640, 960});
    EXPECT_EQ(exact->getVisibleSize(), Size(320, 480));
    expectNear(exact->convertPixelToDesign(0, 0), {0, 480});
}

TEST(ViewTest, ResizedWindowShowsTheSameAreaWithBars) {
    RefPtr<View> view = designView({480, 720});
    view->setWindowPixelSize({960, 720});  // wider: bars left and right, 240 pixels each
    EXPECT_FLOAT_EQ(view->getPixelDensity(), 1.5f);
    expectNear(view->convertPixelToDesign(240, 0), {0, 480});
    expectNear(view->convertPixelToDesign(720, 720), {320, 0});
    expectNear(view->convertPixelToDesign(480, 360), {160, 240});

    view->setWindowPixelSize({240, 720});  // narrower: half the density, bars above and below
    EXPECT_FLOAT_EQ(view->getPixelDensity(), 0.75f);
    expectNear(view->convertPixelToDesign(0, 180), {0, 480});
    expectNear(view->convertPixelToDesign(240, 540), {320, 0});
    // The visible area does not change with the window.
    EXPECT_EQ(view->getVisibleSize(), Size(320, 480));

    // Design to pixels is the way back (y up from the bottom-left of the window).
    const AffineTransform toPixels = view->getDesignToPixels();
    expectNear(toPixels.apply({0, 0}), {0, 180});
    expectNear(toPixels.apply({320, 480}), {240, 540});
}

TEST(ViewTest, CroppedViewMapsPixelsIntoTheVisibleArea) {
    RefPtr<View> view = designView({480, 1000});
    view->setWindowPixelSize({960, 2000});
    EXPECT_FLOAT_EQ(view->getPixelDensity(), 2000.0f / 480);
    expectNear(view->convertPixelToDesign(0, 2000), {44.8f, 0});
    expectNear(view->convertPixelToDesign(960, 0), {275.2f, 480});
    // Made wider still, the cropped area keeps its size and gains bars at the sides.
    view->setWindowPixelSize({1920, 2000});
    expectNear(view->convertPixelToDesign(960, 1000), {160, 240});
    expectNear(view->convertPixelToDesign(480, 0), {44.8f, 480});
}

TEST(ViewTest, AWideStartResizedKeepsTheWholeDesignInView) {
    RefPtr<View> view = designView({720, 480});
    view->setWindowPixelSize({360, 480});  // narrower than the start, wider than the design
    EXPECT_FLOAT_EQ(view->getPixelDensity(), 1.0f);
    expectNear(view->convertPixelToDesign(20, 0), {0, 480});
    view->setWindowPixelSize({320, 960});  // taller than the design: bars above and below
    EXPECT_FLOAT_EQ(view->getPixelDensity(), 1.0f);
    expectNear(view->convertPixelToDesign(0, 240), {0, 480});
}

}  // namespace
}  // namespace engine
