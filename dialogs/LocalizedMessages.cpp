// The message table in English, Korean and Japanese.
#include "dialogs/LocalizedMessages.h"

namespace {

// In the order of Localized_Message.
constexpr engine::TextInLanguages kMessages[kLocalizedMessageCount] = {
    {"Current status has been saved.", "현재 상태가 저장되었습니다.", "現在の状態が保存されました。"},
    {"Do you want to save\nyour current status?", "현재 상태를 저장 하시겠습니까?",
     "現在の状態を保存しますか?"},
    {"Please use in stop state.", "정지 상태에서 사용하십시오.", "停止状態で使用してください。"},
    {"No saved data.", "저장된 데이터가 없습니다.", "保存されたデータがありません。"},
    {"Do you want to start again\nfrom the saved state?", "저장된 상태에서\n다시 시작 하겠습니까?",
     "あなたは保存された状態から\nもう一度やりたいですか?"},
    {"Please use when the ball moves.", "공이 움직일 때 사용하십시오.",
     "ボールが動くときに使用してください。"},
    {"You can use it after all balls are fired.", "모든 공이 발사된 이후에 사용 할수 있습니다.",
     "すべてのボールが発射された後に使用することができます。"},
    {"Do you want to destroy the ball?", "공을 파괴 하시겠습니까?", "ボールを破壊しますか?"},
    {"Could not save the current status.", "현재 상태를 저장하지 못했습니다.",
     "現在の状態を保存できませんでした。"},
};

}  // namespace

// The enum's value is used directly as the row number, so LOCALIZED_MESSAGE_ASK_RESUME, which is
// 4, picks the fifth entry.
const char* getLocalizedMessage(Localized_Message message, engine::LanguageType language) {
    const int index = static_cast<int>(message);
    // An enum with a fixed underlying type can hold any 32-bit value, so the index is checked
    // first: 0 to 8 pass, while -1 or 9 would read outside the table.
    if (index < 0 || index >= kLocalizedMessageCount) return "";
    return kMessages[index].in(language);
}

// A text fetched earlier does not follow a later change of language; whoever shows it has to ask
// again.
const char* getLocalizedMessage(Localized_Message message) {
    return getLocalizedMessage(message, engine::getCurrentLanguage());
}
