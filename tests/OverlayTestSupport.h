// Checks the overlay tests of screens and dialogs share: drawn extents, labels, backdrop, rain, buttons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

namespace overlay_test {

/** A frame size in pixels and the visible design area it gives (320 × 480 design, cover and crop). */
struct ScreenShape {
    engine::Size pixels, visible;
};
/** The design's own frame and two tall ones that crop the sides (a wide frame shows the whole design,
    barred at the sides, so it gives no other shape). */
inline constexpr ScreenShape kScreenShapes[] = {
    {{480, 720}, {320, 480}}, {{480, 800}, {288, 480}}, {{300, 960}, {150, 480}}};
inline std::ostream& operator<<(std::ostream& out, const ScreenShape& shape) {
    return out << shape.pixels.width << " x " << shape.pixels.height;
}

struct Bounds {
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
    int vertices = 0;
};

/** Extent of everything `node` itself draws in `color`, through `transform` (node coordinates by default). */
inline Bounds boundsOf(engine::Node* node, const engine::Color4B& color,
                       const engine::AffineTransform& transform = engine::AffineTransform()) {
    engine::RenderList list;
    node->draw(list, transform);
    Bounds b;
    for (const engine::Vertex& v : list.getVertices()) {
        if (!(v.color == color)) continue;
        b.minX = std::min(b.minX, v.x);
        b.maxX = std::max(b.maxX, v.x);
        b.minY = std::min(b.minY, v.y);
        b.maxY = std::max(b.maxY, v.y);
        ++b.vertices;
    }
    return b;
}

inline void expectBounds(const Bounds& b, float minX, float minY, float maxX, float maxY,
                         float tolerance = 0.01f) {
    EXPECT_NEAR(b.minX, minX, tolerance);
    EXPECT_NEAR(b.minY, minY, tolerance);
    EXPECT_NEAR(b.maxX, maxX, tolerance);
    EXPECT_NEAR(b.maxY, maxY, tolerance);
}

/** A bold label of a bundled font, every glyph of `text` found in it. */
inline void expectLabel(engine::Node* node, const std::string& text, const std::string& font, float size,
                        const engine::Color4B& color, const engine::Vec2& position) {
    auto* label = dynamic_cast<engine::Label*>(node);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_EQ(label->getString(), text);
    EXPECT_EQ(label->getFontName(), font) << text;
    EXPECT_FALSE(label->isSystemFont()) << text;
    EXPECT_EQ(label->getFontSize(), size) << text;
    EXPECT_EQ(label->getTextColor(), color) << text;
    EXPECT_TRUE(label->isBold()) << text;
    EXPECT_EQ(label->getPosition(), position) << text;
    EXPECT_EQ(label->getMissingGlyphCount(), 0u) << text;
}

/** The four labels of a score panel: captions above the score and the best score. */
inline void expectScoreLabels(engine::Node* panel, const std::string& score, const std::string& best) {
    const engine::Color4B caption(143, 191, 225, 255);
    ASSERT_EQ(panel->getChildrenCount(), 4u);
    const std::vector<engine::Node*>& labels = panel->getChildren();
    expectLabel(labels[0], "SCORE", "fonts/arial.ttf", 20, caption, engine::Vec2(0, 50));
    expectLabel(labels[1], score, "fonts/arial.ttf", 40, engine::Color4B::WHITE, engine::Vec2(0, 20));
    expectLabel(labels[2], "BEST SCORE", "fonts/arial.ttf", 20, caption, engine::Vec2(0, -20));
    expectLabel(labels[3], best, "fonts/arial.ttf", 40, engine::Color4B::WHITE, engine::Vec2(0, -50));
}

/** The half-dark layer under an overlay centred in the visible area, covering all of it. */
inline void expectBackdrop(engine::Node* node, const engine::Size& visible) {
    auto* dim = dynamic_cast<engine::LayerColor*>(node);
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getLocalZOrder(), 0);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getOpacity(), 128);
    EXPECT_EQ(dim->getContentSize(), visible);
    EXPECT_EQ(dim->getPosition(), engine::Vec2(-visible.width / 2, -visible.height / 2));
}

/** The textured rain falling from the top of the visible area. */
inline void expectRain(engine::Node* node, const engine::Size& visible, const engine::Vec2& origin) {
    auto* rain = dynamic_cast<engine::ParticleSystem*>(node);
    ASSERT_NE(rain, nullptr);
    EXPECT_EQ(rain->getPosition(), engine::Vec2(origin.x, visible.height / 2 + origin.y));
    EXPECT_NE(rain->getTexture(), nullptr);
}

/** A drawn button on its panel: filled box of `size` at `position`, a border 2 wide straddling its edge. */
inline void expectButton(engine::Node* node, int tag, const engine::Size& size, const engine::Vec2& position,
                         const engine::Color4B& fill = engine::Color4B(86, 50, 82, 255),
                         const engine::Color4B& border = engine::Color4B(210, 12, 187, 255)) {
    SCOPED_TRACE(tag);
    auto* button = dynamic_cast<engine::DrawNode*>(node);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), tag);
    EXPECT_EQ(button->getLocalZOrder(), 1);
    EXPECT_EQ(button->getContentSize(), size);
    EXPECT_EQ(button->getPosition(), position);
    EXPECT_EQ(button->getLineWidth(), 2.0f);
    const float hw = size.width / 2;
    const float hh = size.height / 2;
    expectBounds(boundsOf(button, fill), -hw, -hh, hw, hh);
    expectBounds(boundsOf(button, border), -hw - 1, -hh - 1, hw + 1, hh + 1);
}

/** A node under an overlay that would claim every touch it is offered, and counts them. */
class TouchProbe : public engine::Node {
  public:
    bool init() override {
        engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++began;
            return true;
        };
        engine::EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener, this);
        return true;
    }
    int began = 0;
};

}  // namespace overlay_test
