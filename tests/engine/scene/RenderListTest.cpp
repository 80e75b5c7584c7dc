// The frame's triangle list: batching by texture and blend, and the painter's order of a tree.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

TEST(RenderListTest, ConsecutiveTrianglesShareABatchUntilTextureOrBlendChanges) {
    RenderList list;
    const Vec2 quad[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const AffineTransform none;
    list.addQuad(3, BlendMode::Alpha, quad, 0, 0, 1, 1, Color4B::WHITE, none);
    list.addQuad(3, BlendMode::Alpha, quad, 0, 0, 1, 1, Color4B::WHITE, none);
    // A loose triangle with the same texture and blend joins the quads before it: 6 + 6 + 3 = 15
    // vertices.
    const Vertex tri[3] = {};
    list.addTriangles(3, BlendMode::Alpha, tri, 3, none);
    list.addQuad(4, BlendMode::Alpha, quad, 0, 0, 1, 1, Color4B::WHITE, none);
    // The blend alone is enough to end a batch, though the texture stays 4.
    list.addQuad(4, BlendMode::Additive, quad, 0, 0, 1, 1, Color4B::WHITE, none);
    // Texture 3 with Alpha was used before, but joining that earlier batch would draw this quad
    // beneath the two in between. It has to open a new one.
    list.addQuad(3, BlendMode::Alpha, quad, 0, 0, 1, 1, Color4B::WHITE, none);

    struct Expected {
        TextureHandle texture;
        BlendMode blend;
        std::uint32_t first, count;
    };
    // Each first vertex is the sum of the counts before it: 0, 15, 21, 27. The 33 vertices in all
    // make 11 triangles.
    const Expected expected[] = {{3, BlendMode::Alpha, 0, 15},
                                 {4, BlendMode::Alpha, 15, 6},
                                 {4, BlendMode::Additive, 21, 6},
                                 {3, BlendMode::Alpha, 27, 6}};
    ASSERT_EQ(list.getBatches().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Batch& b = list.getBatches()[i];
        EXPECT_EQ(b.texture, expected[i].texture) << i;
        EXPECT_EQ(b.blend, expected[i].blend) << i;
        EXPECT_EQ(b.firstVertex, expected[i].first) << i;
        EXPECT_EQ(b.vertexCount, expected[i].count) << i;
    }
    EXPECT_EQ(list.getTriangleCount(), 11u);
}

TEST(RenderListTest, QuadCornersAndTextureCoordinates) {
    RenderList list;
    const Vec2 quad[4] = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
    list.addQuad(1, BlendMode::Alpha, quad, 0.25f, 0.5f, 0.75f, 1.0f, Color4B::WHITE,
                 AffineTransform::translation(10, 20));
    const std::vector<Vertex>& v = list.getVertices();
    ASSERT_EQ(v.size(), 6u);
    // First triangle: bottom-left, bottom-right, top-right; v grows downwards in the texture.
    EXPECT_EQ(Vec2(v[0].x, v[0].y), Vec2(10, 20));
    EXPECT_EQ(v[0].u, 0.25f);
    // The bottom edge takes the larger v, 1.0, and the top edge below takes 0.5. The top-right
    // corner (2, 1) moves by (10, 20) to (12, 21).
    EXPECT_EQ(v[0].v, 1.0f);
    EXPECT_EQ(Vec2(v[2].x, v[2].y), Vec2(12, 21));
    EXPECT_EQ(v[2].u, 0.75f);
    EXPECT_EQ(v[2].v, 0.5f);
}

// A fixture name of its own, because googletest does not let TEST and TEST_F share one suite name.
class PainterOrderTest : public testing::EngineTest {};

TEST_F(PainterOrderTest, TreeIsDrawnBackToFront) {
    // Each node fills a colour whose red channel names it.
    auto layer = [](std::uint8_t id) { return LayerColor::create(Color4B(id, 0, 0, 255), 10, 10); };
    Scene* scene = runScene();
    LayerColor* parent = layer(1);
    scene->addChild(parent, 0);
    parent->addChild(layer(2), 1);
    parent->addChild(layer(3), -1);
    // Same z as layer 2, so the order of adding decides: 2 is drawn before 4.
    parent->addChild(layer(4), 1);
    parent->addChild(layer(5), 0);
    // Index 0 is layer 3 only because the children are already in z order here, before a frame is
    // built; layer 2 was added first.
    parent->getChildren()[0]->addChild(layer(6), -2);  // under its own parent, 3
    scene->addChild(layer(7), -1);
    LayerColor* hidden = layer(8);
    // Layer 9 is visible itself, but must vanish with its hidden parent.
    hidden->addChild(layer(9));
    hidden->setVisible(false);
    scene->addChild(hidden, 5);

    Director::getInstance().buildFrame();
    std::vector<int> order;
    for (const Vertex& v : Director::getInstance().getRenderList().getVertices()) {
        // A layer gives several vertices of one colour, so runs are folded into one entry. A layer
        // drawn in two separate places would appear twice.
        if (order.empty() || order.back() != v.color.r) order.push_back(v.color.r);
    }
    // Layer 7 lies below the parent at z -1. Within the parent the negative child 3 comes before 1
    // itself, and 6 before 3 by the same rule; then follow 5 at z 0, and 2 and 4 at z 1.
    EXPECT_EQ(order, (std::vector<int>{7, 6, 3, 1, 5, 2, 4}));
    // Colour is held by the vertices, so seven different colours still share one batch.
    EXPECT_EQ(Director::getInstance().getRenderList().getBatches().size(), 1u);
}

class SpriteBatchTest : public testing::BackendTest {};

TEST_F(SpriteBatchTest, SpritesOfOneSheetDrawInOneBatch) {
    Scene* scene = runScene();
    for (const char* name : {"ball.png", "brick.png", "bullet.png", "circle.png"}) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        ASSERT_NE(sprite, nullptr) << name;
        scene->addChild(sprite);
    }
    // An untextured layer between sprites of the sheet splits them: four sprites, the layer, then
    // the hand make three batches. Six quads make 12 triangles.
    scene->addChild(LayerColor::create(Color4B::BLACK, 10, 10));
    scene->addChild(Sprite::createWithSpriteFrameName("hand.png"));
    Director::getInstance().drawFrame();
    EXPECT_EQ(_backend.getLastBatchCount(), 3u);
    EXPECT_EQ(_backend.getLastTriangleCount(), 12u);

    // The ball's frame: 64 × 64 pixels at (2, 358) of the sheet.
    const Texture* sheet = TextureCache::getInstance().addImage("res/image.png");
    ASSERT_NE(sheet, nullptr);
    const Vertex& bottomLeft = Director::getInstance().getRenderList().getVertices()[0];
    EXPECT_FLOAT_EQ(bottomLeft.u, 2.0f / sheet->getPixelWidth());
    // The bottom edge of the frame is at 358 + 64 = 422 pixels from the top of the sheet.
    EXPECT_FLOAT_EQ(bottomLeft.v, 422.0f / sheet->getPixelHeight());
    EXPECT_EQ(Vec2(bottomLeft.x, bottomLeft.y), Vec2(-8, -8));
}

}  // namespace
}  // namespace engine
