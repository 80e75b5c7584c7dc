// The hosts' texts: each language has its own, and every Korean and Japanese line fits a notice's panel
// unshrunk, with a glyph for each character.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/NoticeOverlay.h"
#include "platform/HostTexts.h"
#include "tests/engine/EngineTestSupport.h"

using engine::Label;
using engine::LanguageType;
using engine::NoticeOverlay;

namespace {

// The notices' titles; every other text stands among a notice's lines.
bool isTitle(HostText text) {
    switch (text) {
        case HostText::Message:
        case HostText::Share:
        case HostText::Leaderboard:
        case HostText::AlreadyRunning:
        case HostText::NothingWillBeSaved:
            return true;
        default:
            return false;
    }
}

class HostTextsTest : public engine::testing::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        _saved = engine::getCurrentLanguage();
    }
    void TearDown() override {
        engine::setCurrentLanguage(_saved);
        BackendTest::TearDown();
    }

  private:
    LanguageType _saved = LanguageType::ENGLISH;
};

TEST_F(HostTextsTest, KoreanAndJapaneseHaveTheirOwnEveryOtherLanguageEnglish) {
    for (int i = 0; i < kHostTextCount; ++i) {
        const auto text = static_cast<HostText>(i);
        const std::string english = getHostText(text, LanguageType::ENGLISH);
        SCOPED_TRACE(english);
        EXPECT_FALSE(english.empty());
        EXPECT_NE(getHostText(text, LanguageType::KOREAN), english);
        EXPECT_NE(getHostText(text, LanguageType::JAPANESE), english);
        EXPECT_NE(std::string(getHostText(text, LanguageType::KOREAN)),
                  getHostText(text, LanguageType::JAPANESE));
        for (LanguageType other : {LanguageType::GERMAN, LanguageType::CHINESE, LanguageType::OTHER}) {
            EXPECT_EQ(getHostText(text, other), english);
        }
    }
    engine::setCurrentLanguage(LanguageType::JAPANESE);
    EXPECT_STREQ(getHostText(HostText::Leaderboard),
                 getHostText(HostText::Leaderboard, LanguageType::JAPANESE));
    EXPECT_STREQ(getHostText(static_cast<HostText>(kHostTextCount)), "");
}

// The English texts stand as they were first written (two of them are shrunk a little to fit); the others
// are broken into lines that fit.
TEST_F(HostTextsTest, EveryKoreanAndJapaneseLineFitsTheNoticeUnshrunk) {
    engine::Scene* scene = runScene();
    for (LanguageType language : {LanguageType::KOREAN, LanguageType::JAPANESE}) {
        engine::setCurrentLanguage(language);
        for (int i = 0; i < kHostTextCount; ++i) {
            const auto text = static_cast<HostText>(i);
            const std::string shown = getHostText(text, language);
            SCOPED_TRACE(shown);
            NoticeOverlay* notice = isTitle(text) ? NoticeOverlay::show(scene, shown, {})
                                                  : NoticeOverlay::show(scene, "", noticeLines({shown}));
            ASSERT_NE(notice, nullptr);
            // The title, the lines and the hint at the foot.
            for (engine::Node* child : notice->getChildren()) {
                auto* label = dynamic_cast<Label*>(child);
                if (label == nullptr) continue;
                EXPECT_EQ(label->getScaleX(), 1.0f) << label->getString();
                EXPECT_EQ(label->getMissingGlyphCount(), 0u) << label->getString();
            }
        }
    }
}

TEST_F(HostTextsTest, ANoticeIsMadeOfItsPartsSplitAtTheirLineBreaks) {
    EXPECT_EQ(noticeLines({"one\ntwo", "/data/", "", "three"}),
              (std::vector<std::string>{"one", "two", "/data/", "", "three"}));
    EXPECT_EQ(noticeLines({}), std::vector<std::string>{});
}

}  // namespace
