// The desktop host: the methods it offers, the local leaderboard, what it shows in a window and logs
// headless, and the rewarded advertisements it grants on its own timer.
#include "engine/automation/Script.h"
#include "engine/base/Log.h"
#include "engine/scene/NoticeOverlay.h"
#include "platform/DeviceServices.h"
#include "platform/StoreLink.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/RewardAds.h"
#include "tests/engine/services/ServicesTestSupport.h"
#include "tests/platform/PlatformTestSupport.h"
#include "tests/scene/SceneTestSupport.h"

using namespace engine;

namespace {
// Drives the desktop host the way the game does, through DeviceServices, and looks at what comes
// out: log lines, notices over the running scene, the clipboard, the leaderboard file and the
// answers to rewarded advertisements. The fixture's host() builds a DesktopHost and installs it,
// and must run before an operation is expected to reach it. Scores go to a LocalLeaderboard whose
// file is read again through a second object, to tell what was stored from what is only in memory.
// A reported score of 1 marks the start of a new game, which decides whether a later score adds a
// place or replaces one.
NoticeOverlay* shownNotice() {
    return NoticeOverlay::getShown(Director::getInstance().getRunningScene());
}

class DesktopHostTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Cleared after the base set-up, so that logged() cannot match a line from it.
        clearLog();
    }
    void TearDown() override {
        // DeviceServices holds a plain pointer, so it is taken away before the host is destroyed.
        // The host in turn goes before the scene fixture it was working on.
        DeviceServices::setNativeCalls(nullptr);
        _host.reset();
        SceneTest::TearDown();
    }
    // Without notices the host runs headless. Without granted rewards it leaves the answer to a
    // script. The fixture owns the host, and a further call replaces it.
    DesktopHost& host(bool showsNotices, bool grantsRewards = true) {
        _host = std::make_unique<DesktopHost>(
            DesktopHost::Options{showsNotices, grantsRewards, FileUtils::getInstance().getWritablePath()});
        DeviceServices::setNativeCalls(_host.get());
        return *_host;
    }
    // Matches a part of a line, so callers need not know what else the line holds.
    static bool logged(const std::string& text) {
        for (const std::string& line : getLogLines()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    std::string leaderboardPath() const { return (_dataDir / DesktopHost::kLeaderboardFile).string(); }
    /** A game over whose continue dialog waits for the host's answer. */
    HelloWorld* sceneAtGameOver() {
        HelloWorld* scene = startGame();
        reachGameOver(scene);
        return scene;
    }

    std::unique_ptr<DesktopHost> _host;
};

TEST_F(DesktopHostTest, OffersEveryHostMethodWithItsSignatureAndRecordsEachCall) {
    DesktopHost& desktop = host(false);
    EXPECT_TRUE(desktop.hasStaticMethod(kHostActivityClass, "showShareView", "()V"));
    // One name with two signatures: both must be found.
    EXPECT_TRUE(desktop.hasStaticMethod(kHostActivityClass, "showShareView",
                                        "(Ljava/lang/String;Ljava/lang/String;I)V"));
    // The name is right and the signature is not, so a match on the name alone would fail here.
    EXPECT_FALSE(desktop.hasStaticMethod(kHostActivityClass, "showRewardAd", "()V"));
    // The host method is showLeaderboards; the singular is only the name of the DeviceServices
    // operation.
    EXPECT_FALSE(desktop.hasStaticMethod(kHostActivityClass, "showLeaderboard", "()V"));
    EXPECT_FALSE(desktop.hasStaticMethod("OtherActivity", "showBanner", "()V"));

    startScene();
    for (const platform_test::HostOperation& op : platform_test::everyHostOperation()) {
        // Needed from the first round on, because building the scene has already reported a score.
        HostCallRecord::getInstance().clear();
        op.invoke();
        ASSERT_EQ(HostCallRecord::getInstance().getCalls().size(), 1u) << op.method;
        const HostCall& call = HostCallRecord::getInstance().getCalls()[0];
        EXPECT_EQ(call.method, op.method);
        EXPECT_EQ(call.signature, op.signature);
        EXPECT_EQ(call.args, op.args) << op.method;
    }
}

TEST_F(DesktopHostTest, KeepsTheTenBestFinalScoresInTheDataFolder) {
    DesktopHost& desktop = host(false);
    startScene();  // reports 1, which is no final score
    // Eleven games, each begun by the 1 its scene build reports.
    for (int score : {12, 40, 7, 40, 3, 25, 18, 9, 31, 5, 22}) {
        DeviceServices::updateTopScore(score);
        // Ends the game just scored. Without it the next score would count for the same game and
        // take over its place.
        DeviceServices::updateTopScore(1);
    }
    // Eleven scores for ten places: the 3 drops off.
    const std::vector<int> best = {40, 40, 31, 25, 22, 18, 12, 9, 7, 5};
    EXPECT_EQ(desktop.getLeaderboard().getScores(), best);
    // submit answers with the rank, counted from 1, or 0 when the score finds no place.
    EXPECT_EQ(desktop.getLeaderboard().submit(2), 0) << "below the tenth";
    // Third behind the two 40s already there; the 5 falls off the end.
    EXPECT_EQ(desktop.getLeaderboard().submit(40), 3) << "a tie ranks after the scores already there";

    // A new object knows only what the file holds, so the extra 40 must have been written at once.
    LocalLeaderboard reread(leaderboardPath());
    EXPECT_EQ(reread.getScores(), (std::vector<int>{40, 40, 40, 31, 25, 22, 18, 12, 9, 7}));
}

TEST_F(DesktopHostTest, AGameHasOnePlaceOnTheBoardHeldByItsBestScore) {
    DesktopHost& desktop = host(false);
    // Written when the host already exists and still expected on its board, so the host may not
    // have read the file any earlier than this.
    LocalLeaderboard({leaderboardPath()}).submit(8);  // an earlier run's game
    startScene();
    // Game over at 7, the continue, game over again at 10: the 10 takes the 7's place.
    DeviceServices::updateTopScore(7);
    // No 1 was reported in between, so this is the same game and its 7 disappears.
    DeviceServices::updateTopScore(10);
    EXPECT_EQ(desktop.getLeaderboard().getScores(), (std::vector<int>{10, 8}));
    // The next game's scene build begins a game of its own.
    startScene();
    DeviceServices::updateTopScore(9);
    EXPECT_EQ(desktop.getLeaderboard().getScores(), (std::vector<int>{10, 9, 8}));
    EXPECT_EQ(LocalLeaderboard(leaderboardPath()).getScores(), (std::vector<int>{10, 9, 8}));

    // On a full board a game first below the tenth, then tenth (pushing the 8 off), then higher still holds
    // one place throughout.
    for (int score : {50, 40, 30, 20, 9, 9, 9}) {
        // Makes each score a game of its own. Seven of them join 10, 9 and 8, which fills the ten
        // places exactly.
        DeviceServices::updateTopScore(1);
        DeviceServices::updateTopScore(score);
    }
    EXPECT_EQ(desktop.getLeaderboard().getScores(), (std::vector<int>{50, 40, 30, 20, 10, 9, 9, 9, 9, 8}));
    DeviceServices::updateTopScore(1);
    // Below the tenth score, 8, so this game has no place yet.
    DeviceServices::updateTopScore(5);
    // Ties with the other 9s, ranks after them in tenth place and pushes the 8 off.
    DeviceServices::updateTopScore(9);
    // Replaces this game's own 9 and not another game's. Four 9s remain, and the 8 does not come
    // back.
    DeviceServices::updateTopScore(35);
    EXPECT_EQ(desktop.getLeaderboard().getScores(), (std::vector<int>{50, 40, 35, 30, 20, 10, 9, 9, 9, 9}));
}

TEST_F(DesktopHostTest, ScoresKeptInMemoryRankButLeaveTheBoardsFileAsItWas) {
    // Gives the file some content, so the test can show both that it is read and that it is not
    // changed.
    LocalLeaderboard({leaderboardPath()}).submit(20);
    const std::string before = ::engine::testing::readText(leaderboardPath());
    // The last option keeps scores in memory. This host is a local variable, not the fixture's, so
    // the pointer to it has to be cleared before the test returns; TearDown would come too late.
    DesktopHost desktop({false, true, FileUtils::getInstance().getWritablePath(), true});
    DeviceServices::setNativeCalls(&desktop);
    startScene();
    DeviceServices::updateTopScore(30);
    EXPECT_EQ(desktop.getLeaderboard().getScores(), (std::vector<int>{30, 20}));
    EXPECT_EQ(::engine::testing::readText(leaderboardPath()), before);
    DeviceServices::setNativeCalls(nullptr);
}

TEST_F(DesktopHostTest, AnUnreadableLeaderboardIsSetAsideNotOverwritten) {
    { std::ofstream(leaderboardPath()) << "not a property list"; }
    LocalLeaderboard board(leaderboardPath());
    EXPECT_TRUE(board.getScores().empty());
    EXPECT_EQ(::engine::testing::readText(leaderboardPath()), "not a property list")
        << "reading leaves it alone";
    // The first ranked score is what sets the old file aside, as the board now has to write its
    // own.
    EXPECT_EQ(board.submit(14), 1);
    EXPECT_EQ(::engine::testing::readText(leaderboardPath() + ".unreadable"), "not a property list");
    EXPECT_EQ(LocalLeaderboard(leaderboardPath()).getScores(), std::vector<int>{14});

    // A second damaged board is kept beside the first copy, not over it.
    { std::ofstream(leaderboardPath()) << "damaged again"; }
    // The damaged file counts as an empty board, so even a 3 ranks first.
    EXPECT_EQ(LocalLeaderboard(leaderboardPath()).submit(3), 1);
    EXPECT_EQ(::engine::testing::readText(leaderboardPath() + ".unreadable"), "not a property list");
    // The plain suffix is taken by the first copy, so the second gets a number.
    EXPECT_EQ(::engine::testing::readText(leaderboardPath() + ".unreadable-2"), "damaged again");
}

TEST_F(DesktopHostTest, ABoardReadOnlyInPartIsKeptAsItWasBeforeTheNextRankedScore) {
    const auto board = [](const std::string& scores, const std::string& more = "") {
        return ::engine::testing::plistXml("<key>scores</key><array>" + scores + "</array>" + more);
    };
    std::string elevenScores;
    // Rising order on purpose: the board must sort the scores itself before it cuts them to ten.
    for (int score = 40; score <= 50; ++score)
        elevenScores += "<integer>" + std::to_string(score) + "</integer>";
    // What is understood is what the board shows although the file is not wholly as the game would
    // write it. Entries of another type or out of range are left out, and 1 is no final score. 025
    // is read as octal, 2 x 8 + 5 = 21. Of a list given twice the later one counts, and of eleven
    // scores the lowest, 40, is dropped.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> understood;
    } cases[] = {
        {"a score as a text", board("<integer>30</integer><string>25</string>"), {30}},
        {"a score as a real", board("<integer>30</integer><real>25.5</real>"), {30}},
        {"a score beyond 32 bits", board("<integer>30</integer><integer>9000000000</integer>"), {30}},
        {"a score of no game", board("<integer>30</integer><integer>1</integer>"), {30}},
        {"a score with a leading zero", board("<integer>30</integer><integer>025</integer>"), {30, 21}},
        {"an extra key", board("<integer>30</integer>", "<key>player</key><string>me</string>"), {30}},
        {"the list twice",
         board("<integer>30</integer>", "<key>scores</key><array><integer>8</integer></array>"),
         {8}},
        {"eleven scores", board(elevenScores), {50, 49, 48, 47, 46, 45, 44, 43, 42, 41}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the plain suffix, so that this case's copy does not get a numbered name.
        std::filesystem::remove(leaderboardPath() + LocalLeaderboard::kKeptSuffix);
        { std::ofstream(leaderboardPath(), std::ios::trunc) << c.bytes; }
        LocalLeaderboard damaged(leaderboardPath());
        EXPECT_EQ(damaged.getScores(), c.understood);
        // Higher than every score in the cases, so the rank is 1 and a write follows each time.
        EXPECT_EQ(damaged.submit(60), 1);
        EXPECT_EQ(::engine::testing::readText(leaderboardPath() + LocalLeaderboard::kKeptSuffix), c.bytes);
        std::vector<int> ranked = {60};
        ranked.insert(ranked.end(), c.understood.begin(), c.understood.end());
        // Matters for the eleven scores alone: 60 and the ten understood make eleven, and 41 drops
        // off.
        if (ranked.size() > LocalLeaderboard::kSize) ranked.resize(LocalLeaderboard::kSize);
        EXPECT_EQ(LocalLeaderboard(leaderboardPath()).getScores(), ranked);
    }
    // A board the game wrote needs no copy.
    std::filesystem::remove(leaderboardPath() + LocalLeaderboard::kKeptSuffix);
    // The file now comes from the last submit in the loop, so it reads back in full.
    EXPECT_EQ(LocalLeaderboard(leaderboardPath()).submit(70), 1);
    EXPECT_FALSE(std::filesystem::exists(leaderboardPath() + LocalLeaderboard::kKeptSuffix));
}

TEST_F(DesktopHostTest, HeadlessTheLeaderboardAndTheShareGoToTheLogOnly) {
    host(false);
    startScene();
    // Gives the board one line to log.
    DeviceServices::updateTopScore(21);
    DeviceServices::showLeaderboard();
    EXPECT_TRUE(logged("Leaderboard: 1.   21"));
    DeviceServices::showShareView("https://zantic.example/x", "/data/screenshot1.png", 77);
    EXPECT_TRUE(logged("/data/screenshot1.png"));
    EXPECT_TRUE(logged("https://zantic.example/x"));
    EXPECT_EQ(shownNotice(), nullptr);
    // Headless, the share leaves the clipboard alone too.
    EXPECT_EQ(_backend.getClipboardText(), "");
}

TEST_F(DesktopHostTest, InAWindowTheyShowAsNoticesOverTheGame) {
    host(true);
    startScene();
    DeviceServices::showLeaderboard();
    // Stops the test here if there is no notice, since the next lines use it.
    ASSERT_NE(shownNotice(), nullptr);
    EXPECT_EQ(shownNotice()->getTitle(), "Leaderboard");
    // The scene build has reported its 1, but that is no final score and leaves the board empty.
    EXPECT_EQ(shownNotice()->getLines(), std::vector<std::string>{"No scores yet: finish a game first."});

    DeviceServices::showShareView("https://zantic.example/x", "/data/screenshot1.png", 77);
    ASSERT_NE(shownNotice(), nullptr);
    const std::vector<std::string>& lines = shownNotice()->getLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "/data/screenshot1.png"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "https://zantic.example/x"), lines.end());
    // The picture's path is copied, not the link.
    EXPECT_EQ(_backend.getClipboardText(), "/data/screenshot1.png");

    // A data folder given relative to where the game started still shows where the file is.
    DeviceServices::showShareView("https://zantic.example/x", "data/../shots/screenshot1.png", 79);
    // data/.. cancels out, so the path shown is the working folder followed by
    // shots/screenshot1.png.
    const std::string absolute = (std::filesystem::current_path() / "shots/screenshot1.png").string();
    EXPECT_EQ(shownNotice()->getLines()[1], absolute);
    EXPECT_EQ(_backend.getClipboardText(), absolute);

    DeviceServices::showShareView("https://zantic.example/x", "", 78);
    EXPECT_EQ(shownNotice()->getLines().front(), "The screenshot could not be saved.");
    // The clipboard still holds the path of the share before.
    EXPECT_EQ(_backend.getClipboardText(), absolute) << "no path, nothing copied";
}

TEST_F(DesktopHostTest, GrantsARewardedAdvertisementSixtyTicksLater) {
    host(false);
    HelloWorld* scene = sceneAtGameOver();
    ASSERT_EQ(scene->getGameState(), GAME_CONTINUE);
    scene->doEndGameItemClicked(nullptr, true);
    // One tick short of the sixty, so the next check catches an answer that comes too early.
    ticks(59);
    EXPECT_EQ(scene->getGameState(), GAME_CONTINUE);
    ticks(1);
    EXPECT_EQ(scene->getGameState(), GAME_READY);
    EXPECT_TRUE(scene->getIsRetryUsed());
    EXPECT_EQ(scene->getChildByTag(102), nullptr);
}

TEST_F(DesktopHostTest, ItsTimerOutlivesASceneReplacementAndAnswersTheCurrentScene) {
    host(false);
    HelloWorld* first = startGame();
    // Asked for while the first scene runs, with no continue dialog open in it.
    DeviceServices::showRewardAd(0);
    Director::getInstance().replaceScene(HelloWorld::createScene());
    ASSERT_NE(currentScene, first);
    ticks(60);
    // The log line shows that the answer arrived at a scene and that the scene turned it down,
    // having no continue to grant.
    EXPECT_TRUE(logged("reward answer 0: no continue is open; ignored")) << "the new scene heard it";
}

TEST_F(DesktopHostTest, WithManualAnswersOnlyTheScriptsRewardLineAnswers) {
    host(false, false);
    HelloWorld* scene = sceneAtGameOver();
    scene->doEndGameItemClicked(nullptr, true);
    // Five times the wait after which a host that grants rewards would have answered.
    ticks(300);
    EXPECT_EQ(scene->getGameState(), GAME_CONTINUE);
    EXPECT_TRUE(logged("waiting for a script's reward line"));

    automation::Script script;
    std::string error;
    ASSERT_TRUE(
        automation::Script::parse("@1 reward failed 0", "s.txt", script, error, {rewardScriptCommand()}))
        << error;
    // Runs the command directly. The script is parsed but not played, so its @1 has no effect
    // here.
    script.getCommands()[0].hostAction();
    EXPECT_EQ(scene->getGameState(), GAME_READY) << "a failed advertisement grants the continue too";
    EXPECT_TRUE(scene->getIsRetryUsed());
}

// An unknown outcome and a missing kind both get the line's expected form as the message. A kind
// that is not a whole number is named by itself, since the outcome before it was understood.
TEST(RewardScriptCommand, RefusesALineWithoutAnOutcomeAndAWholeKind) {
    const struct {
        const char* line;
        const char* problem;
    } cases[] = {
        {"@5 reward maybe 0", "s.txt:1: expected \"reward success|failed K\": @5 reward maybe 0"},
        {"@5 reward success", "s.txt:1: expected \"reward success|failed K\": @5 reward success"},
        {"@5 reward failed 1.5", "s.txt:1: bad reward kind \"1.5\": @5 reward failed 1.5"},
    };
    for (const auto& c : cases) {
        automation::Script script;
        std::string error;
        EXPECT_FALSE(automation::Script::parse(c.line, "s.txt", script, error, {rewardScriptCommand()}));
        // Compared whole: script name, line number, reason and the line as it was written.
        EXPECT_EQ(error, c.problem);
    }
}

}  // namespace
