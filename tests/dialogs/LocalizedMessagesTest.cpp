// The message table and the language rule.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/LocalizedMessages.h"

using engine::LanguageType;

namespace {

// Compares the message table with an independent copy of its texts, one Row per message with its
// three languages. The tests cover both ways of asking: with an explicit language, and with the
// current language, which is global state. The fixture therefore saves that language before a test
// and puts it back afterwards, so a switch made here does not leak into other tests.
struct Row {
    Localized_Message message;
    const char* english;
    const char* korean;
    const char* japanese;
};

const Row kTable[] = {
    {LOCALIZED_MESSAGE_STATUS_SAVED, "Current status has been saved.", "현재 상태가 저장되었습니다.",
     "現在の状態が保存されました。"},
    {LOCALIZED_MESSAGE_ASK_SAVE, "Do you want to save\nyour current status?",
     "현재 상태를 저장 하시겠습니까?", "現在の状態を保存しますか?"},
    {LOCALIZED_MESSAGE_USE_IN_STOP_STATE, "Please use in stop state.", "정지 상태에서 사용하십시오.",
     "停止状態で使用してください。"},
    {LOCALIZED_MESSAGE_NO_SAVED_DATA, "No saved data.", "저장된 데이터가 없습니다.",
     "保存されたデータがありません。"},
    {LOCALIZED_MESSAGE_ASK_RESUME, "Do you want to start again\nfrom the saved state?",
     "저장된 상태에서\n다시 시작 하겠습니까?", "あなたは保存された状態から\nもう一度やりたいですか?"},
    {LOCALIZED_MESSAGE_USE_WHEN_BALL_MOVES, "Please use when the ball moves.", "공이 움직일 때 사용하십시오.",
     "ボールが動くときに使用してください。"},
    {LOCALIZED_MESSAGE_USE_AFTER_ALL_FIRED, "You can use it after all balls are fired.",
     "모든 공이 발사된 이후에 사용 할수 있습니다.", "すべてのボールが発射された後に使用することができます。"},
    {LOCALIZED_MESSAGE_ASK_DESTROY, "Do you want to destroy the ball?", "공을 파괴 하시겠습니까?",
     "ボールを破壊しますか?"},
    {LOCALIZED_MESSAGE_SAVE_FAILED, "Could not save the current status.", "현재 상태를 저장하지 못했습니다.",
     "現在の状態を保存できませんでした。"},
};

class LocalizedMessagesTest : public ::testing::Test {
  protected:
    void SetUp() override { _saved = engine::getCurrentLanguage(); }
    void TearDown() override { engine::setCurrentLanguage(_saved); }

  private:
    LanguageType _saved = LanguageType::ENGLISH;
};

TEST_F(LocalizedMessagesTest, KoreanAndJapaneseHaveTheirOwnTextsEveryOtherLanguageEnglish) {
    // Fails the build when a message is added without a row here, or the other way round. It
    // compares counts only, so a row given twice in place of another would pass.
    static_assert(sizeof(kTable) / sizeof(kTable[0]) == kLocalizedMessageCount);
    // Walks the languages by number, which relies on OTHER being the last enumerator and the
    // values running from 0 without gaps.
    for (int value = 0; value <= static_cast<int>(LanguageType::OTHER); ++value) {
        const auto language = static_cast<LanguageType>(value);
        SCOPED_TRACE(value);
        for (const Row& row : kTable) {
            // Only Korean and Japanese select their own column; any other value, OTHER included,
            // falls through to English.
            const char* expected = language == LanguageType::KOREAN     ? row.korean
                                   : language == LanguageType::JAPANESE ? row.japanese
                                                                        : row.english;
            // Wrapped in std::string so that the characters are compared and not the two pointers.
            EXPECT_EQ(std::string(getLocalizedMessage(row.message, language)), expected) << row.message;
        }
    }
}

// Three switches within one test show that the text is not remembered from an earlier call. German
// has no column of its own, so the last step must fall back to English instead of keeping the
// Japanese text.
TEST_F(LocalizedMessagesTest, CurrentLanguageIsReadAtEachCall) {
    engine::setCurrentLanguage(LanguageType::KOREAN);
    EXPECT_EQ(std::string(getLocalizedMessage(LOCALIZED_MESSAGE_NO_SAVED_DATA)), "저장된 데이터가 없습니다.");
    engine::setCurrentLanguage(LanguageType::JAPANESE);
    EXPECT_EQ(std::string(getLocalizedMessage(LOCALIZED_MESSAGE_NO_SAVED_DATA)),
              "保存されたデータがありません。");
    engine::setCurrentLanguage(LanguageType::GERMAN);
    EXPECT_EQ(std::string(getLocalizedMessage(LOCALIZED_MESSAGE_NO_SAVED_DATA)), "No saved data.");
}

TEST_F(LocalizedMessagesTest, UnknownMessageIsEmpty) {
    // The two values just outside the valid range: one below the first message and one past the
    // last.
    for (int value : {-1, kLocalizedMessageCount}) {
        const auto message = static_cast<Localized_Message>(value);
        // EXPECT_STREQ treats a null pointer as different from "", so the function must return a
        // real empty string here.
        EXPECT_STREQ(getLocalizedMessage(message, LanguageType::ENGLISH), "") << value;
        EXPECT_STREQ(getLocalizedMessage(message, LanguageType::KOREAN), "") << value;
    }
}

}  // namespace
