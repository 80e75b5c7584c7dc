// Actions stepped tick by tick: lengths in ticks, interpolation, sequences, repetition, pausing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/actions/Action.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

// Each test starts from a reset engine with one node on a running scene, so tick counts begin at 0
// and absolute tick numbers can be compared. Tests start actions on the node, step the director,
// and read the node's state or the ticks that callbacks noted.
class ActionTest : public testing::NodeOnSceneTest {
  protected:
    /** Ticks until the node runs no action; the number of ticks that took. */
    int ticksUntilDone(int limit = 1000) {
        int ticks = 0;
        // The limit stops the loop for an action that does not end, such as a RepeatForever. The
        // caller's comparison then fails instead of the test hanging.
        while (_node->getNumberOfRunningActions() > 0 && ticks < limit) {
            tick();
            ++ticks;
        }
        return ticks;
    }
    /** A call that notes the tick it ran on. */
    CallFunc* noteTick(std::vector<std::uint64_t>& ticks) {
        // The tick is read when the call runs, not when it is created. The lambda keeps a
        // reference, so the vector has to outlive every run of the action.
        return CallFunc::create([&ticks](Node*) { ticks.push_back(Director::getInstance().getTickCount()); });
    }
};

TEST_F(ActionTest, SecondsBecomeRoundedTicks) {
    struct Case {
        float seconds;
        int ticks;
    };
    // Lengths are seconds times 60, rounded: 0.4 s gives 24 and 0.05 s gives 3. The tick column
    // holds what the run takes, so the zero-length case lists 1.
    for (const Case& c : {Case{0.4f, 24}, Case{0.2f, 12}, Case{0.8f, 48}, Case{0.1f, 6}, Case{0.6f, 36},
                          Case{0.05f, 3}, Case{1.0f / 60, 1}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.seconds);
        FiniteTimeAction* move = MoveBy::create(c.seconds, Vec2(1, 0));
        // A zero-length move reports 0 ticks although running it still uses up one, so the
        // expected value for that case is replaced here.
        EXPECT_EQ(move->getTicks(), c.seconds > 0 ? c.ticks : 0);
        _node->runAction(move);
        EXPECT_EQ(ticksUntilDone(), std::max(1, c.ticks));
    }
}

TEST_F(ActionTest, MovesInterpolateOnTicksDone) {
    _node->setPosition(10, 20);
    _node->runAction(MoveTo::create(0.2f, Vec2(130, -40)));  // 12 ticks: 10 and -5 a tick
    for (int k = 1; k <= 12; ++k) {
        tick();
        EXPECT_FLOAT_EQ(_node->getPositionX(), 10 + 10.0f * k) << k;
        EXPECT_FLOAT_EQ(_node->getPositionY(), 20 - 5.0f * k) << k;
    }
    // The steps in between are compared with a float tolerance, but the end must be the target
    // exactly, without accumulated rounding.
    EXPECT_EQ(_node->getPosition(), Vec2(130, -40));

    _node->runAction(MoveBy::create(0.1f, Vec2(-60, 12)));  // from where the node is when it starts
    // Three of six ticks add half of (-60, 12) to (130, -40), which gives (100, -34). The other
    // half ends at (70, -28).
    tick(3);
    EXPECT_FLOAT_EQ(_node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(_node->getPositionY(), -34);
    tick(3);
    EXPECT_EQ(_node->getPosition(), Vec2(70, -28));
}

TEST_F(ActionTest, JumpArcsOverTheStraightLine) {
    struct Case {
        float height;
        int jumps;
        int tick;
        Vec2 expected;
    };
    // 0.4 s is 24 ticks from (0, 0) to (240, 0).
    const Case cases[] = {
        {30, 1, 12, {120, 30}}, {30, 1, 6, {60, 22.5f}}, {-30, 1, 12, {120, -30}}, {30, 2, 6, {60, 30}},
        {30, 2, 12, {120, 0}},  {30, 2, 18, {180, 30}},  {30, 1, 24, {240, 0}},    {30, 2, 24, {240, 0}},
    };
    // Each hop is a parabola, 4 * height * f * (1 - f), with f the fraction of that hop. At tick 6
    // of 24 a single hop of height 30 has f = 0.25 and reaches 22.5. With two hops f is already
    // 0.5 there, so the node is at the peak of 30, and at tick 12 it touches the line again. A
    // negative height bends the arc downwards.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "height " << c.height << " jumps " << c.jumps << " tick " << c.tick);
        // Most cases stop before tick 24, so the unfinished jump has to go and the node has to
        // return to the origin before the next one starts.
        _node->stopAllActions();
        _node->setPosition(0, 0);
        _node->runAction(JumpTo::create(0.4f, Vec2(240, 0), c.height, c.jumps));
        tick(c.tick);
        EXPECT_NEAR(_node->getPositionX(), c.expected.x, 1e-3f);
        EXPECT_NEAR(_node->getPositionY(), c.expected.y, 1e-3f);
    }
}

TEST_F(ActionTest, ScaleAndFadeReachTheirEnds) {
    _node->setScale(1.0f);
    _node->setOpacity(255);
    _node->runAction(ScaleTo::create(0.2f, 0.3f, 2.5f));
    _node->runAction(FadeTo::create(0.2f, 0));
    // Halfway through 12 ticks, x is midway from 1 to 0.3 (0.65) and y midway from 1 to 2.5
    // (1.75). The opacity of 127.5 is rounded up to 128.
    tick(6);
    EXPECT_FLOAT_EQ(_node->getScaleX(), 0.65f);
    EXPECT_FLOAT_EQ(_node->getScaleY(), 1.75f);
    EXPECT_EQ(_node->getOpacity(), 128);
    tick(6);
    EXPECT_EQ(_node->getScaleX(), 0.3f);
    EXPECT_EQ(_node->getScaleY(), 2.5f);
    EXPECT_EQ(_node->getOpacity(), 0);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u);

    // One factor sets both axes, so the unequal scales left by the first part must meet at 1. The
    // fade now runs upwards, from 0 to 200.
    _node->runAction(ScaleTo::create(0.1f, 1.0f));
    _node->runAction(FadeTo::create(0.1f, 200));
    tick(6);
    EXPECT_EQ(_node->getScale(), 1.0f);
    EXPECT_EQ(_node->getOpacity(), 200);
}

TEST_F(ActionTest, SequenceRunsInstantActionsInTheTickTheirPredecessorEnds) {
    std::vector<std::uint64_t> a, b, c;
    _node->runAction(Sequence::create(
        {DelayTime::create(0.4f), noteTick(a), noteTick(b), MoveBy::create(0.1f, Vec2(6, 0)), noteTick(c)}));
    // The delay of 0.4 s is 24 ticks, so after 23 neither call may have run. Both then run within
    // tick 24, because instant actions take no tick of their own.
    tick(23);
    EXPECT_TRUE(a.empty());
    tick();
    EXPECT_EQ(a, (std::vector<std::uint64_t>{24}));
    EXPECT_EQ(b, (std::vector<std::uint64_t>{24}));
    EXPECT_EQ(_node->getPositionX(), 0.0f);  // the move starts on the next tick
    // The move uses ticks 25 to 30, and the call behind it runs in tick 30 together with the last
    // step.
    tick(6);
    EXPECT_EQ(c, (std::vector<std::uint64_t>{30}));
    EXPECT_EQ(_node->getPositionX(), 6.0f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceLastsTheSumOfItsParts) {
    struct Case {
        const char* what;
        RefPtr<Sequence> sequence;  // kept across the ticks of the cases before
        int ticks;                  // instant sequences have none but still take their first tick
    };
    // The callbacks in the cases refer to this vector, so it is declared before them and destroyed
    // after them.
    std::vector<std::uint64_t> calls;
    const Case cases[] = {
        {"two moves", Sequence::create({MoveBy::create(0.2f, Vec2(1, 0)), MoveBy::create(0.2f, Vec2(1, 0))}),
         24},
        {"call first", Sequence::create({noteTick(calls), DelayTime::create(0.4f), noteTick(calls)}), 24},
        {"calls between",
         Sequence::create(
             {DelayTime::create(0.1f), noteTick(calls), DelayTime::create(0.1f), noteTick(calls)}),
         12},
        {"nested",
         Sequence::create(
             {Sequence::create({noteTick(calls), DelayTime::create(0.1f)}), DelayTime::create(0.1f)}),
         12},
        {"only instants", Sequence::create({noteTick(calls), MoveTo::create(0, Vec2(5, 5)), noteTick(calls)}),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A sequence reports the sum of its parts, with calls and zero-length moves adding
        // nothing. The nested case is 6 + 6 = 12.
        EXPECT_EQ(c.sequence->getTicks(), c.ticks);
        _node->runAction(c.sequence.get());
        // Running to the end also leaves the node idle for the next case. The maximum turns the
        // reported 0 of the all-instant sequence into the one tick it needs.
        EXPECT_EQ(ticksUntilDone(), std::max(1, c.ticks));
    }
}

TEST_F(ActionTest, ZeroDurationMoveInASequenceLandsAtOnce) {
    Vec2 seen;
    _node->runAction(
        Sequence::create({DelayTime::create(0.1f), MoveTo::create(0.0f, Vec2(50, 60)),
                          CallFunc::create([&seen](Node* sender) { seen = sender->getPosition(); })}));
    // The delay is 6 ticks long, so after 5 the zero-length move has not started.
    tick(5);
    EXPECT_EQ(_node->getPosition(), Vec2::ZERO);
    tick();
    EXPECT_EQ(_node->getPosition(), Vec2(50, 60));
    // The move and the call share tick 6 but keep their order, so the call already sees the new
    // position.
    EXPECT_EQ(seen, Vec2(50, 60));
}

TEST_F(ActionTest, RepeatForeverRestartsItsAction) {
    std::vector<std::uint64_t> calls;
    _node->runAction(
        RepeatForever::create(Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), noteTick(calls)})));
    // Sixty ticks hold ten passes of 6, with no tick lost at a restart. Each MoveBy starts where
    // the last one ended, giving 10 * 10 = 100, and three more ticks add half a pass.
    tick(60);
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{6, 12, 18, 24, 30, 36, 42, 48, 54, 60}));
    EXPECT_FLOAT_EQ(_node->getPositionX(), 100.0f);
    tick(3);
    EXPECT_FLOAT_EQ(_node->getPositionX(), 105.0f);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatedCallThenDelayKeepsItsPeriod) {
    std::vector<std::uint64_t> calls;
    _node->runAction(RepeatForever::create(Sequence::create({noteTick(calls), DelayTime::create(0.5f)})));
    tick(91);
    // The call runs in the first tick and the delay counts that same tick, so 30 ticks later the
    // next call falls on 31. A call that cost a tick of its own would make the period 31.
    EXPECT_EQ(calls, (std::vector<std::uint64_t>{1, 31, 61, 91}));
}

TEST_F(ActionTest, StopAllActionsFreezesTheNode) {
    _node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    _node->runAction(
        RepeatForever::create(Sequence::create({FadeTo::create(0.1f, 0), FadeTo::create(0.1f, 255)})));
    tick(10);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 2u);
    _node->stopAllActions();
    EXPECT_EQ(_node->getNumberOfRunningActions(), 0u);
    // Position and opacity are sampled after the stop, partway through both actions, so any later
    // step would show as a difference.
    const Vec2 where = _node->getPosition();
    const auto opacity = _node->getOpacity();
    tick(10);
    EXPECT_EQ(_node->getPosition(), where);
    EXPECT_EQ(_node->getOpacity(), opacity);
}

TEST_F(ActionTest, CallMayStopItsOwnSequenceAndStartAnother) {
    bool after = false;
    _node->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    _node->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([](Node* sender) {
                                           // This removes the sequence whose callback is running
                                           // at this moment, along with the long move. The manager
                                           // must cope with that and must not go on to the next
                                           // call, which `after` checks.
                                           sender->stopAllActions();
                                           sender->runAction(MoveTo::create(0.1f, Vec2(0, 60)));
                                       }),
                                       CallFunc::create([&after](Node*) { after = true; })}));
    tick(6);
    EXPECT_EQ(_node->getNumberOfRunningActions(), 1u);
    // The replacement still needs all of its 6 ticks, so it did not advance in the tick that
    // started it.
    EXPECT_EQ(ticksUntilDone(), 6);
    EXPECT_EQ(_node->getPosition(), Vec2(0, 60));
    EXPECT_FALSE(after);
}

TEST_F(ActionTest, ActionPausesWhileItsTargetIsOutOfTheScene) {
    // Keeps the node alive between its removal from the scene and its return.
    RefPtr<Node> keep(_node);
    _node->runAction(MoveBy::create(0.2f, Vec2(12, 0)));
    tick(4);
    // Passing false leaves the actions in place, so the move is paused and not dropped. At one
    // unit a tick it has done 4 of 12, and the 20 ticks outside the scene must not count.
    _node->removeFromParent(false);
    tick(20);
    EXPECT_FLOAT_EQ(_node->getPositionX(), 4.0f);
    _scene->addChild(_node);
    // Eight ticks are left of the 12, so the move resumes where it paused.
    EXPECT_EQ(ticksUntilDone(), 8);
    EXPECT_EQ(_node->getPositionX(), 12.0f);
}

TEST_F(ActionTest, ActionStartedDuringATickBeginsOnTheNext) {
    Node* other = Node::create();
    _scene->addChild(other);
    _node->runAction(
        CallFunc::create([other](Node*) { other->runAction(MoveBy::create(0.1f, Vec2(6, 0))); }));
    tick();
    // The move was added while the tick was under way, so it has made no step yet. The next tick
    // makes its first, 6 units / 6 ticks = 1.
    EXPECT_EQ(other->getPositionX(), 0.0f);
    tick();
    EXPECT_EQ(other->getPositionX(), 1.0f);
}

TEST_F(ActionTest, StoppingAnotherNodesActionFromACallIsSafe) {
    Node* other = Node::create();
    _scene->addChild(other);
    other->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    // Unlike the removal with false in the pausing test, this one must also end the other node's
    // action, which is why the count of running actions has to be 0.
    _node->runAction(CallFunc::create([other](Node*) { other->removeFromParent(); }));
    // The first tick performs the removal while the manager is stepping actions. The second would
    // step anything wrongly left behind.
    tick(2);
    EXPECT_EQ(_scene->getChildrenCount(), 1u);
    EXPECT_EQ(ActionManager::getInstance().getRunningActionCount(), 0u);
}

}  // namespace
}  // namespace engine
