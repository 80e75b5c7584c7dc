// The hosts' texts in English, Korean and Japanese.
#include "platform/HostTexts.h"

#include <sstream>

namespace {

// Inserting a value before the last one makes this 17 + 1 and stops the build. A value appended
// after ThisVisitIsNotKept must be named here instead, or the check still passes. Only the enum is
// compared with the count, so a swapped or forgotten row of the table goes unnoticed.
static_assert(static_cast<int>(HostText::ThisVisitIsNotKept) + 1 == kHostTextCount);

// In the order of HostText. The line breaks keep each line inside the notice's panel.
constexpr engine::TextInLanguages kTexts[kHostTextCount] = {
    {"Message", "메시지", "メッセージ"},
    {"Share", "공유", "共有"},
    {"Get Zantic:", "Zantic 받기:", "Zanticを入手:"},
    {"Screenshot saved to", "스크린샷을 저장한 곳:", "スクリーンショットの保存先:"},
    {"(path copied)", "(경로를 복사했습니다)", "(パスをコピーしました)"},
    {"The screenshot could not be saved.", "스크린샷을 저장하지 못했습니다.",
     "スクリーンショットを\n"
     "保存できませんでした。"},
    {"Leaderboard", "리더보드", "リーダーボード"},
    {"No scores yet: finish a game first.",
     "아직 점수가 없습니다.\n"
     "먼저 게임을 끝까지 하십시오.",
     "まだスコアがありません。\n"
     "まずゲームを最後までプレイしてください。"},
    {"Zantic is already running", "Zantic이 이미 실행 중입니다", "Zanticはすでに起動中です"},
    {"Another copy of the game uses the data folder",
     "실행 중인 다른 게임이\n"
     "데이터 폴더를 쓰고 있습니다:",
     "もう一つのゲームが\n"
     "データフォルダーを使っています:"},
    {"This one plays on, but keeps nothing:\n"
     "no best score, saved game or\n"
     "leaderboard entry. Close the other copy\n"
     "to keep them.",
     "이 게임은 계속되지만 최고 점수,\n"
     "저장한 게임, 리더보드 기록은\n"
     "남지 않습니다. 남기려면\n"
     "다른 게임을 닫으십시오.",
     "このゲームは続けられますが、\n"
     "ベストスコア、保存したゲーム、\n"
     "リーダーボードの記録は残りません。\n"
     "残すには別のゲームを閉じてください。"},
    {"Another tab of this page uses its data.",
     "이 페이지의 다른 탭이\n"
     "데이터를 쓰고 있습니다.",
     "このページの別のタブが\n"
     "データを使っています。"},
    {"This one plays on, but keeps nothing:\n"
     "no best score, saved game or\n"
     "leaderboard entry. Close the other tab\n"
     "to keep them.",
     "이 게임은 계속되지만 최고 점수,\n"
     "저장한 게임, 리더보드 기록은\n"
     "남지 않습니다. 남기려면\n"
     "다른 탭을 닫으십시오.",
     "このゲームは続けられますが、\n"
     "ベストスコア、保存したゲーム、\n"
     "リーダーボードの記録は残りません。\n"
     "残すには別のタブを閉じてください。"},
    {"Nothing will be saved", "아무것도 저장되지 않습니다", "何も保存されません"},
    {"The data folder", "데이터 폴더에 문제가 있습니다:", "データフォルダーに問題があります:"},
    {"Start zantic with --data-dir FOLDER\n"
     "to keep scores and saved games.",
     "점수와 저장한 게임을 남기려면\n"
     "zantic을 --data-dir FOLDER로\n"
     "시작하십시오.",
     "スコアと保存したゲームを残すには\n"
     "zanticを --data-dir FOLDER で\n"
     "起動してください。"},
    {"Scores and saved games of this visit\n"
     "end when the page closes.",
     "이번 방문의 점수와 저장한 게임은\n"
     "페이지를 닫으면 사라집니다.",
     "今回のスコアと保存したゲームは\n"
     "ページを閉じると消えます。"},
};

}  // namespace

const char* getHostText(HostText text, engine::LanguageType language) {
    const int index = static_cast<int>(text);
    // A number cast to HostText may lie outside the enum; it gives an empty text instead of a read
    // beyond the table.
    if (index < 0 || index >= kHostTextCount) return "";
    return kTexts[index].in(language);
}

const char* getHostText(HostText text) {
    // The language is not cached, so a change of language shows in the next text asked for, while
    // texts already handed out stay as they were.
    return getHostText(text, engine::getCurrentLanguage());
}

// For example, the parts "a\nb", "" and "c" give the four lines "a", "b", "" and "c".
std::vector<std::string> noticeLines(std::initializer_list<std::string> parts) {
    std::vector<std::string> lines;
    for (const std::string& part : parts) {
        std::istringstream in(part);
        std::string line;
        bool any = false;
        // A line break that ends a part adds no line of its own, so "a\n" gives just "a", while
        // the empty line inside "a\n\nb" is kept.
        while (std::getline(in, line)) {
            lines.push_back(line);
            any = true;
        }
        // getline yields nothing for an empty part, so its blank line has to be added by hand;
        // callers use such parts as spacing.
        if (!any) lines.emplace_back();
    }
    return lines;
}
