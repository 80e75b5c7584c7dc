// Dialog tests run in the overlays' headless world, in a language the test picks (English unless told).
#pragma once

#include <algorithm>
#include <limits>

#include "engine/render/RenderList.h"
#include "engine/scene/DrawNode.h"
#include "engine/services/Language.h"
#include "tests/screens/ScreensTestSupport.h"

namespace dialogs_test {

class DialogsTest : public screens_test::ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        _savedLanguage = engine::getCurrentLanguage();
        engine::setCurrentLanguage(engine::LanguageType::ENGLISH);
    }
    void TearDown() override {
        engine::setCurrentLanguage(_savedLanguage);
        ScreensTest::TearDown();
    }

  private:
    engine::LanguageType _savedLanguage = engine::LanguageType::ENGLISH;
};

struct Bounds {
    float minX = std::numeric_limits<float>::max(), minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest(), maxY = std::numeric_limits<float>::lowest();
};

/** Extent, in node coordinates, of everything `node` itself draws in `color`. */
inline Bounds boundsOf(engine::DrawNode* node, const engine::Color4B& color) {
    engine::RenderList list;
    node->draw(list, engine::AffineTransform());
    Bounds b;
    for (const engine::Vertex& v : list.getVertices()) {
        if (!(v.color == color)) continue;
        b.minX = std::min(b.minX, v.x);
        b.maxX = std::max(b.maxX, v.x);
        b.minY = std::min(b.minY, v.y);
        b.maxY = std::max(b.maxY, v.y);
    }
    return b;
}

inline void expectBounds(const Bounds& b, float minX, float minY, float maxX, float maxY) {
    constexpr float kTolerance = 0.01f;
    EXPECT_NEAR(b.minX, minX, kTolerance);
    EXPECT_NEAR(b.minY, minY, kTolerance);
    EXPECT_NEAR(b.maxX, maxX, kTolerance);
    EXPECT_NEAR(b.maxY, maxY, kTolerance);
}

}  // namespace dialogs_test
