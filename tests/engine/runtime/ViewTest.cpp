// The view's cover-and-crop of the 320 × 480 design, and window pixels back to design units.
#include <gtest/gtest.h>

#include "engine/runtime/View.h"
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
        {{800, 480}, 2.5f, {320, 192}, {0, 144}},                 // wide: top and bottom cropped
        {{480, 1000}, 1000.0f / 480, {230.4f, 480}, {44.8f, 0}},  // tall: the sides cropped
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
    RefPtr<View> view = designView({800, 480});
    view->setWindowPixelSize({1600, 960});
    EXPECT_FLOAT_EQ(view->getPixelDensity(), 5.0f);
    expectNear(view->convertPixelToDesign(0, 960), {0, 144});
    expectNear(view->convertPixelToDesign(1600, 0), {320, 336});
}

}  // namespace
}  // namespace engine
