// Labels measured with the real fonts through the null backend.
#include <gtest/gtest.h>

#include "engine/backend/text/GlyphAtlas.h"
#include "engine/scene/Label.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

using testing::boundsOf;

// Builds labels from font files and checks their measured size, the bounds of their drawn glyphs
// and the texture area those glyphs use. Content size describes the layout box, while inkOf()
// draws the label into a temporary list and returns where the glyph quads really land. Most
// expectations are ratios or differences between two labels or two states of one label, so they do
// not depend on exact font metrics. Tests that change a label measure it first and compare
// afterwards.
class LabelTest : public testing::BackendTest {
  protected:
    static Label* arial(const std::string& text, float size, const Size& box = Size::ZERO,
                        TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
        return Label::createWithTTF(text, "fonts/arial.ttf", size, box, h, v);
    }
    /** Where the label's glyphs land, in its own space. */
    static Rect inkOf(Label* label) {
        RenderList list;
        // The default transform leaves the vertices in label space, so results from different
        // labels can be compared directly.
        label->draw(list, AffineTransform());
        return boundsOf(list);
    }
};

TEST_F(LabelTest, ContentSizeComesFromTheFont) {
    Label* small = arial("Score 1234", 16);
    Label* large = arial("Score 1234", 32);
    ASSERT_NE(small, nullptr);
    const Size s = small->getContentSize();
    const Size l = large->getContentSize();
    EXPECT_GT(s.width, 50.0f);
    EXPECT_LT(s.width, 120.0f);
    EXPECT_GT(s.height, 14.0f);
    EXPECT_LT(s.height, 24.0f);
    // Twice the font size must give twice the width and height, with a margin of 0.1 on the ratio.
    EXPECT_NEAR(l.width / s.width, 2.0f, 0.1f);
    EXPECT_NEAR(l.height / s.height, 2.0f, 0.1f);
    // Both strings have three letters, so only the widths of the glyphs can make the difference.
    EXPECT_LT(arial("iii", 16)->getContentSize().width, arial("WWW", 16)->getContentSize().width);
}

TEST_F(LabelTest, EachLineAddsOneLineHeight) {
    // The height of one line is the unit: three lines are exactly three times that, with no extra
    // space above, below or between.
    const float one = arial("A", 16)->getContentSize().height;
    EXPECT_FLOAT_EQ(arial("A\nB", 16)->getContentSize().height, 2 * one);
    EXPECT_FLOAT_EQ(arial("A\nB\nC", 16)->getContentSize().height, 3 * one);
    // The widest line sets the width.
    EXPECT_FLOAT_EQ(arial("WWWW\nA", 16)->getContentSize().width, arial("WWWW", 16)->getContentSize().width);
}

TEST_F(LabelTest, SetStringLaysOutAgain) {
    Label* label = arial("1", 16);
    const Size before = label->getContentSize();
    const Rect inkBefore = inkOf(label);
    label->setString("1000000");
    EXPECT_EQ(label->getString(), "1000000");
    // Seven digits replace one, so four times the width is a loose lower bound.
    EXPECT_GT(label->getContentSize().width, 4 * before.width);
    EXPECT_GT(inkOf(label).size.width, 4 * inkBefore.size.width);
    label->setString("1");
    // Going back to the first text must give exactly the first size, with nothing left over from
    // the longer layout.
    EXPECT_EQ(label->getContentSize(), before);
    label->setFontSize(32);
    EXPECT_NEAR(label->getContentSize().height, 2 * before.height, 1.0f);
}

TEST_F(LabelTest, TextIsAlignedInsideFixedDimensions) {
    const Size box(200, 100);
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float left, bottom;  // where the ink should start, up to the glyph bearings
    };
    // A label without a box measures just its text, and the expected positions below come from
    // that size. With y pointing up, TOP puts the foot of the text at 100 - ht.
    const Label* natural = arial("Go", 16);
    const float w = natural->getContentSize().width, ht = natural->getContentSize().height;
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 100 - ht},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, (200 - w) / 2, (100 - ht) / 2},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 200 - w, 0},
    };
    for (const Case& c : cases) {
        Label* label = arial("Go", 16, box, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), box);
        const Rect ink = inkOf(label);
        EXPECT_NEAR(ink.getMinX(), c.left, 3.0f) << static_cast<int>(c.h);
        // The ink of "Go" does not fill the whole line height, so half a line is allowed
        // vertically.
        EXPECT_NEAR(ink.getMinY(), c.bottom, ht / 2) << static_cast<int>(c.v);
        EXPECT_LE(ink.getMaxX(), 200.5f);
    }
    // Changing the alignment moves the ink along.
    Label* label = arial("Go", 16, box, TextHAlignment::LEFT, TextVAlignment::TOP);
    const float leftX = inkOf(label).getMinX();
    label->setHorizontalAlignment(TextHAlignment::RIGHT);
    // The same glyphs are compared, so their bearings cancel out and the shift is the free width,
    // 200 - w, within one unit.
    EXPECT_NEAR(inkOf(label).getMinX() - leftX, 200 - w, 1.0f);
}

TEST_F(LabelTest, SystemFontLabelMeasuresToo) {
    Label* label = Label::createWithSystemFont("Skip", "Arial", 15, Size::ZERO, TextHAlignment::CENTER,
                                               TextVAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getContentSize().width, 15.0f);
    // Every letter must have been found in the font, so the width above is that of real glyphs.
    EXPECT_EQ(label->getMissingGlyphCount(), 0u);
}

TEST_F(LabelTest, AResizedWindowGetsGlyphsOfItsDensityInTheSameBox) {
    Label* label = arial("Score 88", 16);
    const Size box = label->getContentSize();
    const Rect ink = inkOf(label);
    auto glyphPixelHeight = [label] {
        RenderList list;
        label->draw(list, AffineTransform());
        const std::vector<Vertex>& v = list.getVertices();
        float v0 = v[0].v, v1 = v[0].v;
        // The first six vertices are the two triangles of the first glyph. Their span in v, times
        // the page size, is its height in atlas pixels.
        for (std::size_t i = 0; i < 6; ++i) {
            v0 = std::min(v0, v[i].v);
            v1 = std::max(v1, v[i].v);
        }
        return (v1 - v0) * static_cast<float>(GlyphAtlas::kDefaultPageSize);
    };
    const float before = glyphPixelHeight();
    // The lambda draws the label again on each call, so the second measurement sees the glyphs
    // made for the new window size.
    Director::getInstance().getView()->setWindowPixelSize(Size(960, 1440));
    EXPECT_NEAR(glyphPixelHeight() / before, 2.0f, 0.2f);  // rasterised anew, not stretched
    EXPECT_EQ(label->getContentSize(), box);
    const Rect inkAfter = inkOf(label);
    // The box must stay exactly equal, but the ink may differ slightly because the glyphs were
    // rasterised at another size.
    EXPECT_NEAR(inkAfter.size.width, ink.size.width, 1.0f);
    EXPECT_NEAR(inkAfter.getMidX(), ink.getMidX(), 0.5f);
}

}  // namespace
}  // namespace engine
