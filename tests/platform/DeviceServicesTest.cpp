// The game's calls to the host: method names, signatures and arguments of every operation, the lookup
// that skips what the host lacks, and the clock reading that stamps a share.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

#include "platform/DateStamp.h"
#include "platform/DeviceServices.h"
#include "platform/HostCallRecord.h"
#include "platform/NativeCallInterface.h"
#include "tests/platform/PlatformTestSupport.h"

namespace {

// Checks how DeviceServices turns each game operation into a call on the host, and how DateStamp
// cuts time to 32 bits. An operation first asks the installed NativeCallInterface whether the
// method exists and calls it only then; FakeHost records both steps as Call values that compare
// field by field. The host is installed through a global pointer, so the fixture sets it before
// each test and takes it away afterwards. The call record and clock tests do without that fixture.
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
        // Recorded before the answer is given, so a lookup that fails counts too.
        lookups.push_back(name + signature);
        // Name and signature together form the key, which keeps the two showShareView overloads
        // apart.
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
    // The pointer refers to a member of this fixture and must not outlive it.
    void TearDown() override { DeviceServices::setNativeCalls(nullptr); }
    FakeHost _host;
};

TEST_F(DeviceServicesTest, EveryOperationCallsItsHostMethodWithItsArgumentsInOrder) {
    const std::vector<platform_test::HostOperation> operations = platform_test::everyHostOperation();
    ASSERT_EQ(operations.size(), 14u);
    for (const platform_test::HostOperation& op : operations) {
        // Leaves only the call of this operation to compare.
        _host.calls.clear();
        op.invoke();
        ASSERT_EQ(_host.calls.size(), 1u) << op.method;
        EXPECT_EQ(_host.calls[0], (Call{kHostActivityClass, op.method, op.signature, op.args}))
            << op.method << op.signature;
    }
}

TEST_F(DeviceServicesTest, AMethodTheHostLacksIsLookedUpAndSkipped) {
    for (const platform_test::HostOperation& op : platform_test::everyHostOperation()) {
        _host.missing.insert(op.method + op.signature);
    }
    // Everything is now missing except this one method.
    _host.missing.erase("showBanner()V");
    for (const platform_test::HostOperation& op : platform_test::everyHostOperation()) op.invoke();
    // One lookup for each operation, the thirteen skipped ones included.
    EXPECT_EQ(_host.lookups.size(), 14u);
    ASSERT_EQ(_host.calls.size(), 1u);
    EXPECT_EQ(_host.calls[0].name, "showBanner");
}

TEST(HostCallRecordTest, KeepsTheNewestCallsOnly) {
    // Every scene build and every game over reports a score: a long session must not keep them all.
    HostCallRecord::getInstance().clear();
    for (int score = 0; score < 100000; ++score) DeviceServices::updateTopScore(score);
    const std::vector<HostCall>& calls = HostCallRecord::getInstance().getCalls();
    EXPECT_LE(calls.size(), engine::BoundedRecord<HostCall>::kDefaultCapacity);
    ASSERT_FALSE(calls.empty());
    // The oldest calls give way, so the last score, 99999, must stand at the back.
    EXPECT_EQ(calls.back().method, "updateTopScoreLeaderboard");
    EXPECT_EQ(calls.back().args, std::vector<NativeArgument>{99999});
    HostCallRecord::getInstance().clear();
}

TEST(DateStamp, MillisecondsKeepTheLow32BitsAsASignedNumber) {
    // 2024-01-01 00:00:00.250 UTC: 1 704 067 200 250 ms, whose low 32 bits read as −1 034 816 262.
    EXPECT_EQ(DateStamp::millisecondsAt(1704067200, 250000), -1034816262);
    // The second argument is in microseconds: 999 of them make no whole millisecond.
    EXPECT_EQ(DateStamp::millisecondsAt(0, 999), 0);
    // 2147483 x 1000 + 647 is the largest signed 32-bit value; one millisecond more wraps to the
    // smallest.
    EXPECT_EQ(DateStamp::millisecondsAt(2147483, 647000), 2147483647);
    EXPECT_EQ(DateStamp::millisecondsAt(2147483, 648000), -2147483647 - 1);
}

TEST(DateStamp, MilliSecondReadsTheClockAgain) {
    const DateStamp stamp;
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // The second may change between the stamp and this reading, so a difference of 1 is allowed.
    EXPECT_LE(std::abs(static_cast<std::int64_t>(stamp.getSeconds()) - static_cast<std::int32_t>(seconds)),
              1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint32_t later = static_cast<std::uint32_t>(stamp.milliSecond());
    const std::uint32_t then = static_cast<std::uint32_t>(stamp.getMilliseconds());
    EXPECT_GE(later - then, 30u);  // unsigned difference: right across a wrap as well
    // The upper bound rules out a value in a finer unit, while leaving room for a slow machine.
    EXPECT_LT(later - then, 5000u);
}

}  // namespace
