// The game's calls to the host: method names, signatures and arguments of every operation, the lookup
// that skips what the host lacks, and the clock reading that stamps a share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "platform/DateStamp.h"
#include "platform/DeviceServices.h"
#include "platform/NativeCallInterface.h"
#include "platform/RewardAdRequests.h"

namespace {

struct Call {
    std::string className, name, signature;
    std::vector<NativeArgument> args;
    bool operator==(const Call&) const = default;
};

/** A host offering every method but those listed as missing, recording lookups and calls. */
class FakeHost : public NativeCallInterface {
  public:
    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) override {
        lookups.push_back(name + signature);
        return className == kHostActivityClass && !missing.count(name + signature);
    }
    void callStaticVoidMethod(const std::string& className, const std::string& name,
                              const std::string& signature,
                              const std::vector<NativeArgument>& args) override {
        calls.push_back({className, name, signature, args});
    }
    std::set<std::string> missing;
    std::vector<std::string> lookups;
    std::vector<Call> calls;
};

class DeviceServicesTest : public ::testing::Test {
  protected:
    void SetUp() override { DeviceServices::setNativeCalls(&_host); }
    void TearDown() override {
        DeviceServices::setNativeCalls(nullptr);
        RewardAdRequests::forgetAll();
    }
    FakeHost _host;
};

struct Operation {
    std::function<void()> invoke;
    Call expected;
};

const std::string kText = "(Ljava/lang/String;)V";
const std::string kTextInt = "(Ljava/lang/String;I)V";

std::vector<Operation> allOperations() {
    const std::string c = kHostActivityClass;
    return {
        {[] { DeviceServices::showToastMessage("안녕"); }, {c, "showToastMessage", kText, {"안녕"}}},
        {[] { DeviceServices::showMessageBox("こんにちは"); }, {c, "showMessageBox", kText, {"こんにちは"}}},
        {[] { DeviceServices::showMessageAlertBox("a", 3); }, {c, "showMessageAlertBox", kTextInt, {"a", 3}}},
        {[] { DeviceServices::showMessageAlertBoxDestroy("b", 4); },
         {c, "showMessageAlertBox", kTextInt, {"b", 4}}},
        {[] { DeviceServices::showShareView("link", "/x/screenshot1.png", -7); },
         {c,
          "showShareView",
          "(Ljava/lang/String;Ljava/lang/String;I)V",
          {"link", "/x/screenshot1.png", -7}}},
        {[] { DeviceServices::showShareView(); }, {c, "showShareView", "()V", {}}},
        {[] { DeviceServices::showLeaderboard(); }, {c, "showLeaderboards", "()V", {}}},
        {[] { DeviceServices::updateTopScore(42); }, {c, "updateTopScoreLeaderboard", "(I)V", {42}}},
        {[] { DeviceServices::updateAchievement(5, 6); }, {c, "updateAchievement", "(II)V", {5, 6}}},
        {[] { DeviceServices::showAchievements(); }, {c, "showAchievements", "()V", {}}},
        {[] { DeviceServices::showBanner(); }, {c, "showBanner", "()V", {}}},
        {[] { DeviceServices::hideBanner(); }, {c, "hideBanner", "()V", {}}},
        {[] { DeviceServices::showInterstitial(); }, {c, "showInterstitial", "()V", {}}},
        {[] { DeviceServices::showRewardAd(1); }, {c, "showRewardAd", "(I)V", {1}}},
    };
}

TEST_F(DeviceServicesTest, EveryOperationCallsItsHostMethodWithItsArgumentsInOrder) {
    const std::vector<Operation> operations = allOperations();
    ASSERT_EQ(operations.size(), 14u);
    for (const Operation& op : operations) {
        _host.calls.clear();
        op.invoke();
        ASSERT_EQ(_host.calls.size(), 1u) << op.expected.name;
        EXPECT_EQ(_host.calls[0], op.expected) << op.expected.name << op.expected.signature;
    }
}

TEST_F(DeviceServicesTest, AMethodTheHostLacksIsLookedUpAndSkipped) {
    for (const Operation& op : allOperations()) {
        _host.missing.insert(op.expected.name + op.expected.signature);
    }
    _host.missing.erase("showBanner()V");
    for (const Operation& op : allOperations()) op.invoke();
    EXPECT_EQ(_host.lookups.size(), 14u);
    ASSERT_EQ(_host.calls.size(), 1u);
    EXPECT_EQ(_host.calls[0].name, "showBanner");
}

TEST_F(DeviceServicesTest, ARewardRequestIsOutstandingUntilItsAnswer) {
    DeviceServices::showRewardAd(1);
    DeviceServices::showRewardAd(1);
    EXPECT_EQ(RewardAdRequests::getOutstanding(1), 2);
    EXPECT_FALSE(RewardAdRequests::takeAnswer(2));
    EXPECT_TRUE(RewardAdRequests::takeAnswer(1));
    EXPECT_TRUE(RewardAdRequests::takeAnswer(1));
    EXPECT_FALSE(RewardAdRequests::takeAnswer(1));
}

TEST(DateStamp, MillisecondsKeepTheLow32BitsAsASignedNumber) {
    // 2024-01-01 00:00:00.250 UTC: 1 704 067 200 250 ms, whose low 32 bits read as −1 034 816 262.
    EXPECT_EQ(DateStamp::millisecondsAt(1704067200, 250000), -1034816262);
    EXPECT_EQ(DateStamp::millisecondsAt(0, 999), 0);
    EXPECT_EQ(DateStamp::millisecondsAt(2147483, 647000), 2147483647);
    EXPECT_EQ(DateStamp::millisecondsAt(2147483, 648000), -2147483647 - 1);
}

TEST(DateStamp, MilliSecondReadsTheClockAgain) {
    const DateStamp stamp;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    EXPECT_LE(std::abs(static_cast<std::int64_t>(stamp.getSeconds()) - static_cast<std::int32_t>(seconds)),
              1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint32_t later = static_cast<std::uint32_t>(stamp.milliSecond());
    const std::uint32_t then = static_cast<std::uint32_t>(stamp.getMilliseconds());
    EXPECT_GE(later - then, 30u);  // unsigned difference: right across a wrap as well
    EXPECT_LT(later - then, 5000u);
}

}  // namespace
