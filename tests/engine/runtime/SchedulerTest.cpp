// Timers counted in ticks: intervals, one-shots, repeats, changes made from callbacks, paused nodes.
#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

using Ticks = std::vector<std::uint64_t>;

class SchedulerTest : public testing::NodeOnSceneTest {
  protected:
    /** A callback that notes the tick it fires on. */
    static Node::Callback note(Ticks& ticks) {
        return [&ticks](float) { ticks.push_back(Director::getInstance().getTickCount()); };
    }
    static Ticks every(std::uint64_t step, std::uint64_t last, std::uint64_t first = 0) {
        Ticks t;
        for (std::uint64_t k = first ? first : step; k <= last; k += step) t.push_back(k);
        return t;
    }
};

TEST_F(SchedulerTest, IntervalsFireOnWholeTicks) {
    struct Case {
        float interval;
        std::uint64_t every;
    };
    for (const Case& c :
         {Case{kTickSeconds, 1}, Case{0.0f, 1}, Case{0.5f, 30}, Case{1.0f, 60}, Case{0.1f, 6}}) {
        SCOPED_TRACE(c.interval);
        Ticks fired;
        const std::uint64_t start = Director::getInstance().getTickCount();
        _node->schedule(note(fired), c.interval, "timer");
        tick(120);
        EXPECT_EQ(fired, every(c.every, start + 120, start + c.every));
        _node->unschedule("timer");
    }
}

TEST_F(SchedulerTest, CallbackGetsTheIntervalAsElapsedSeconds) {
    std::vector<float> elapsed;
    _node->schedule([&elapsed](float dt) { elapsed.push_back(dt); }, 0.5f, "timer");
    tick(30);
    ASSERT_EQ(elapsed.size(), 1u);
    EXPECT_FLOAT_EQ(elapsed[0], 0.5f);
}

TEST_F(SchedulerTest, OnceFiresExactlyAfterItsDelay) {
    tick(7);
    Ticks fired;
    _node->scheduleOnce(note(fired), 2.0f, "once");
    EXPECT_TRUE(_node->isScheduled("once"));
    tick(119);
    EXPECT_TRUE(fired.empty());
    tick(200);
    EXPECT_EQ(fired, Ticks{127});
    EXPECT_FALSE(_node->isScheduled("once"));
}

TEST_F(SchedulerTest, RepeatCountAndFirstDelay) {
    Ticks fired;
    _node->schedule(note(fired), 0.1f, 2, 0.5f, "three");  // at 0.5 s, then twice more 0.1 s apart
    tick(200);
    EXPECT_EQ(fired, (Ticks{30, 36, 42}));
}

TEST_F(SchedulerTest, SchedulingTheSameKeyAgainReplacesTheTimer) {
    Ticks first, second;
    _node->schedule(note(first), 0.1f, "timer");
    tick(3);
    _node->schedule(note(second), 0.1f, "timer");
    tick(12);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (Ticks{9, 15}));
    // Keys are per node.
    Node* other = Node::create();
    _scene->addChild(other);
    Ticks third;
    other->schedule(note(third), 0.1f, "timer");
    tick(6);
    EXPECT_EQ(second.size(), 3u);
    EXPECT_EQ(third, Ticks{21});
}

TEST_F(SchedulerTest, CallbacksMayChangeTheTimersWhileRunning) {
    Ticks self, victim, spawned, spawnedOnce;
    _node->schedule(
        [&](float) {
            self.push_back(Director::getInstance().getTickCount());
            _node->unschedule("self");
            _node->unschedule("victim");
            _node->schedule(note(spawned), 0.0f, "spawned");
            _node->scheduleOnce(note(spawnedOnce), 0.5f, "spawnedOnce");
        },
        0.1f, "self");
    _node->schedule(note(victim), 0.1f, "victim");  // due in the same tick, after "self"
    tick(40);
    EXPECT_EQ(self, Ticks{6});
    EXPECT_TRUE(victim.empty());
    EXPECT_EQ(spawned, every(1, 40, 7));  // counts from the tick after it was scheduled
    EXPECT_EQ(spawnedOnce, Ticks{36});
}

TEST_F(SchedulerTest, TimersOfNodesOutOfTheSceneNeitherFireNorCount) {
    Ticks fired, childFired;
    RefPtr<Node> keep(_node);
    Node* child = Node::create();
    _node->addChild(child);
    _node->schedule(note(fired), 0.5f, "timer");
    child->schedule(note(childFired), 0.5f, "timer");
    tick(20);
    _node->removeFromParent(false);
    tick(100);
    EXPECT_TRUE(fired.empty());
    _scene->addChild(_node);
    tick(9);
    EXPECT_TRUE(fired.empty());
    tick();
    EXPECT_EQ(fired, Ticks{130});
    EXPECT_EQ(childFired, Ticks{130});

    // A node never added to the scene does not count either.
    RefPtr<Node> loose = Node::create();
    Ticks looseFired;
    loose->schedule(note(looseFired), 0.0f, "timer");
    tick(10);
    EXPECT_TRUE(looseFired.empty());
}

TEST_F(SchedulerTest, SuspendedTimersAreNotVisitedAndKeepTheirPlace) {
    std::vector<std::string> order;
    Node* early = Node::create();
    Node* late = Node::create();
    _scene->addChild(early);
    _scene->addChild(late);
    auto named = [&order](const char* name) { return [&order, name](float) { order.emplace_back(name); }; };
    early->schedule(named("early"), 0.0f, "t");
    // The middle timer wakes one before it and one after it; both keep their places in the order.
    _node->schedule(
        [&](float) {
            order.emplace_back("middle");
            if (Director::getInstance().getTickCount() == 3) {
                Scheduler::getInstance().resume("t", early);
                Scheduler::getInstance().resume("t", late);
            }
        },
        0.0f, "t");
    late->schedule(named("late"), 0.0f, "t");
    Scheduler& scheduler = Scheduler::getInstance();
    scheduler.suspend("t", early);
    scheduler.suspend("t", late);
    EXPECT_EQ(scheduler.getActiveEntryCount(), 1u);
    EXPECT_TRUE(scheduler.isScheduled("t", early));
    EXPECT_TRUE(scheduler.isSuspended("t", late));
    tick(2);
    EXPECT_EQ(order, (std::vector<std::string>{"middle", "middle"}));
    order.clear();
    tick(2);
    EXPECT_EQ(order, (std::vector<std::string>{"middle", "late", "early", "middle", "late"}));
    EXPECT_EQ(scheduler.getActiveEntryCount(), 3u);

    // Suspended time does not count: a half-second timer set aside for a while fires half a second
    // of running time after it started.
    Ticks fired;
    _node->schedule(note(fired), 0.5f, "half");
    tick(10);
    scheduler.suspend("half", _node);
    tick(100);
    scheduler.resume("half", _node);
    tick(20);
    EXPECT_EQ(fired, Ticks{134});

    // A suspended timer still goes with its node.
    RefPtr<Node> keepLate(late);
    scheduler.suspend("t", late);
    late->removeFromParent();
    EXPECT_FALSE(scheduler.isScheduled("t", late));

    // A reset from inside a callback drops the suspended timers too.
    scheduler.suspend("t", early);
    _node->schedule([&](float) { Scheduler::getInstance().reset(); }, 0.0f, "t");
    tick();
    EXPECT_EQ(scheduler.getEntryCount(), 0u);
}

}  // namespace
}  // namespace engine
