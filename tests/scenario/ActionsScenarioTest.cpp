// The in-game actions through the real executable, in the three languages: the questions and notices the
// dump reports, the save it writes, the pause overlay and the restart behind it, and the host's notice.
#include <algorithm>
#include <cmath>

#include "dialogs/LocalizedMessages.h"
#include "engine/scene/NoticeOverlay.h"
#include "platform/HostTexts.h"
#include "tests/scenario/ScenarioSupport.h"

using scenario::Json;

namespace {

// Both members have to name the same language: code sets what the game speaks through --lang and
// names the test, while type picks the expected texts.
struct Language {
    const char* code;
    engine::LanguageType type;
};

class ActionsScenario : public ::testing::TestWithParam<Language> {};

// Works only inside a running TEST_P of this suite, as GetParam has no value elsewhere.
std::string message(Localized_Message m) {
    return getLocalizedMessage(m, ActionsScenario::GetParam().type);
}

}  // namespace

// One run of the game supplies all the dumps, each a snapshot at a point chosen by actions.txt, so
// a dump renamed there has to be renamed here.
TEST_P(ActionsScenario, QuestionsNoticesPauseAndRestart) {
    const scenario::ScenarioRun run =
        scenario::runZantic({"--seed", "7", "--lang", GetParam().code}, scenario::readScript("actions.txt"));
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;

    // Two back presses at the title menu: one question, in English whatever the language.
    const Json& quit = run.dump("quit.json")["scene"];
    EXPECT_EQ(quit["gameState"], 0);
    // Comparing the whole list, not just its first entry, proves that the second press added no
    // further question.
    EXPECT_EQ(quit["popups"], Json::parse(R"([{"tag": 2, "text": "Quit?"}])"));

    const Json& ask = run.dump("asksave.json")["scene"];
    EXPECT_EQ(ask["gameState"], 1);
    ASSERT_EQ(ask["popups"].size(), 1u);
    EXPECT_EQ(ask["popups"][0]["tag"], 3);
    EXPECT_EQ(ask["popups"][0]["text"], message(LOCALIZED_MESSAGE_ASK_SAVE));

    const Json& saved = run.dump("saved.json");
    EXPECT_TRUE(saved["scene"]["popups"].empty());
    EXPECT_EQ(saved["scene"]["toast"]["visible"], true);
    EXPECT_EQ(saved["scene"]["toast"]["text"], message(LOCALIZED_MESSAGE_STATUS_SAVED));
    EXPECT_EQ(saved["scene"]["toast"]["opacity"], 255);
    EXPECT_EQ(saved["store"]["Index_Count"], saved["scene"]["bricks"].size());
    EXPECT_TRUE(saved["store"].contains("Bricks_Digest"));
    EXPECT_TRUE(std::filesystem::exists(run.dataDir / "FileName.plist"));

    EXPECT_EQ(run.dump("destroy.json")["scene"]["toast"]["text"],
              message(LOCALIZED_MESSAGE_USE_WHEN_BALL_MOVES));

    const Json& paused = run.dump("paused.json")["scene"];
    EXPECT_EQ(paused["gameState"], 4);
    // Pausing remembers the state it interrupted: the 1 that gameState held in the dump of the
    // save question is now here.
    EXPECT_EQ(paused["prevGameState"], 1);
    EXPECT_EQ(paused["isPauseShown"], true);
    EXPECT_EQ(paused["overlays"], Json::parse(R"([{"tag": 101, "name": ""}])"));

    // Stays null if the host was not asked to share, which the assertion below catches before the
    // pointer is used. The loop has no break, so the last such call counts.
    const Json* share = nullptr;
    for (const Json& call : run.dump("shared.json")["host"]) {
        if (call["method"] == "showShareView") share = &call;
    }
    ASSERT_NE(share, nullptr);
    ASSERT_EQ(share->at("args").size(), 3u);
    const std::string path = share->at("args")[1];
    EXPECT_EQ(std::filesystem::path(path).filename(), "screenshot1.png");
    EXPECT_TRUE(std::filesystem::exists(path));

    // A fresh scene: the title menu again, nothing left of the old one's notices.
    const Json& restarted = run.dump("restarted.json")["scene"];
    EXPECT_EQ(restarted["gameState"], 0);
    EXPECT_EQ(restarted["overlays"], Json::parse(R"([{"tag": 100, "name": ""}])"));
    EXPECT_EQ(restarted["toast"], Json::parse(R"({"visible": false, "text": "", "opacity": 0})"));
}

// The tap at tick 90 has to stand between the two dumps: an open notice closes on a tap, so the
// one at tick 100 would be spent on the leaderboard instead of reaching the share button.
TEST_P(ActionsScenario, TheHostsNoticesSpeakTheLanguageToo) {
    // The title menu's leaderboard on a fresh data folder (no scores yet), a tap that closes it, the share.
    const scenario::ScenarioRun run =
        scenario::runZantic({"--seed", "7", "--lang", GetParam().code, "--show-notices"},
                            "@70 tap 66.5 100\n@80 dump board.json\n@90 tap 160 300\n@100 tap 253.5 "
                            "100\n@110 dump share.json\n@111 quit\n");
    ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
    const engine::LanguageType language = GetParam().type;
    const auto text = [language](HostText t) { return std::string(getHostText(t, language)); };
    const std::string hint = engine::NoticeOverlay::getCloseHint(language);

    const std::vector<std::string> board = scenario::noticeTexts(run.dump("board.json"));
    EXPECT_EQ(board, noticeLines({text(HostText::Leaderboard), text(HostText::NoScoresYet), hint}));
    // The comparison above takes its expected texts from lookup functions, so a wrong text in them
    // could pass unnoticed; the literals pin at least the English ones.
    if (language == engine::LanguageType::ENGLISH) {
        EXPECT_EQ(board, (std::vector<std::string>{"Leaderboard", "No scores yet: finish a game first.",
                                                   "Tap to close"}));
    }

    const std::vector<std::string> share = scenario::noticeTexts(run.dump("share.json"));
    // Only the first two lines and the last have fixed places. GetTheGame is searched for
    // anywhere, so the number of lines around it may vary.
    ASSERT_GE(share.size(), 4u);
    EXPECT_EQ(share.front(), text(HostText::Share));
    EXPECT_EQ(share[1], text(HostText::ScreenshotSavedTo));
    EXPECT_NE(std::find(share.begin(), share.end(), text(HostText::GetTheGame)), share.end());
    EXPECT_EQ(share.back(), hint);
}

// The lambda names each test by its code, such as "ko"; GoogleTest accepts only letters, digits
// and underscores there, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Languages, ActionsScenario,
                         ::testing::Values(Language{"en", engine::LanguageType::ENGLISH},
                                           Language{"ko", engine::LanguageType::KOREAN},
                                           Language{"ja", engine::LanguageType::JAPANESE}),
                         [](const ::testing::TestParamInfo<Language>& info) { return info.param.code; });

// Two runs share one data folder: the first plays a volley and saves, the second is asked about
// the save, requests one advertisement and then has to show the first one's field. The folder
// object is declared first, so it outlives both runs.
TEST(ResumeScenario, ASaveResumedInANewRunAfterTheAdvertisementGivesTheSameGame) {
    scenario::TempFolder data("zantic-saved-game");
    const scenario::ScenarioOptions options = scenario::ScenarioOptions::onData(data.path());
    // Seed 22's field has a brick that this first volley hits and leaves standing.
    const scenario::ScenarioRun first =
        scenario::runZantic({"--seed", "22"}, scenario::readScript("save_game.txt"), options);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    const Json& saved = first.dump("saved.json")["scene"];
    ASSERT_EQ(saved["toast"]["text"], "Current status has been saved.");
    ASSERT_EQ(saved["score"], 2);
    // With hp equal to hpMax on every brick, a save that kept only one of the two could pass, so
    // the field needs a damaged brick.
    bool isDamaged = false;
    for (const Json& brick : saved["bricks"]) isDamaged = isDamaged || brick["hp"] != brick["hpMax"];
    EXPECT_TRUE(isDamaged) << "the volley should have hit a brick";

    // Another seed, so nothing but the save can give the same field.
    const scenario::ScenarioRun second =
        scenario::runZantic({"--seed", "3"}, scenario::readScript("resume_game.txt"), options);
    ASSERT_EQ(second.exitStatus, 0) << second.stderrText;
    const Json& ask = second.dump("ask.json")["scene"];
    ASSERT_EQ(ask["popups"].size(), 1u);
    EXPECT_EQ(ask["popups"][0]["tag"], 0);
    // Before the resume the field must differ, or the equality checked later would prove nothing.
    EXPECT_NE(ask["bricks"], saved["bricks"]);
    int adRequests = 0;
    for (const Json& call : second.dump("asked.json")["host"]) {
        if (call["method"] == "showRewardAd") {
            EXPECT_EQ(call["args"], Json::array({1}));
            ++adRequests;
        }
    }
    // Requests are counted rather than just found, so a second one fails too.
    EXPECT_EQ(adRequests, 1);

    const Json& resumed = second.dump("resumed.json")["scene"];
    EXPECT_EQ(resumed["gameState"], 1);
    EXPECT_EQ(resumed["bricks"], saved["bricks"]);
    for (const char* field : {"score", "brickHP", "totalBallCount", "volleyBallCount", "isRetryUsed"}) {
        EXPECT_EQ(resumed[field], saved[field]) << field;
    }
    EXPECT_EQ(resumed["scoreLabel"], saved["scoreLabel"]);
    EXPECT_EQ(resumed["ballCountLabel"]["text"], saved["ballCountLabel"]["text"]);
    // The launch point is stored in whole units.
    EXPECT_EQ(resumed["restBall"]["x"], std::trunc(saved["restBall"]["x"].get<double>()));
    // Only x loses its fraction, as 187.6 would become 187; y has to come back unchanged.
    EXPECT_EQ(resumed["restBall"]["y"], saved["restBall"]["y"]);
    EXPECT_EQ(second.dump("resumed.json")["player"]["isResumeStart"], false);
}
