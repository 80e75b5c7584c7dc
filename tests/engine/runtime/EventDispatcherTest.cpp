// Touch and key delivery: who hears first, claiming and swallowing, disabled input, the input record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

/** A named node whose class shows in the input record. */
class Pad : public Node {
  public:
    // The name labels the notes in the tests; the input record shows the class, "Pad", instead.
    static Pad* create(const std::string& name) {
        Pad* pad = createAutoreleased<Pad>();
        pad->setName(name);
        return pad;
    }
};

class EventDispatcherTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The scene must be running before pads are added, as listeners on nodes outside the
        // running scene hear nothing.
        _scene = runScene();
    }
    /** Listens on `node`: notes every phase it hears as "name:phase"; claims when `claims`. */
    EventListenerTouchOneByOne* listen(Node* node, bool claims, bool swallows = false) {
        auto* l = EventListenerTouchOneByOne::create();
        // Copied when the listener is made, so renaming the node later changes only the labels of
        // listeners added after that.
        const std::string name = node->getName();
        l->setSwallowTouches(swallows);
        // The return value is the claim: true brings this listener the moves and the end of the
        // touch, false leaves it with the start alone.
        l->onTouchBegan = [this, name, claims](Touch*, Event*) {
            _heard.push_back(name + ":began");
            return claims;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { _heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { _heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { _heard.push_back(name + ":cancelled"); };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Pads with equal z are drawn in the order they were added, so the later one lies on top and
    // hears first.
    Pad* pad(const std::string& name, Node* parent, int z = 0) {
        Pad* p = Pad::create(name);
        parent->addChild(p, z);
        return p;
    }
    static void touch(TouchPhase phase, float x = 10, float y = 10) {
        EventDispatcher::getInstance().dispatchTouch(phase, Vec2(x, y));
    }
    // Empties the log as it returns it, so each check sees only what was heard since the one
    // before.
    std::vector<std::string> take() {
        std::vector<std::string> heard;
        heard.swap(_heard);
        return heard;
    }
    Scene* _scene = nullptr;
    std::vector<std::string> _heard;
};

using Heard = std::vector<std::string>;

TEST_F(EventDispatcherTest, NodeDrawnLastHearsFirst) {
    Pad* a = pad("a", _scene);
    Pad* b = pad("b", _scene);
    Pad* c = pad("c", _scene, 1);  // added before d and e but above them
    Pad* d = pad("d", b);          // drawn right after its parent
    Pad* e = pad("e", c, -1);      // drawn before its parent
    Pad* f = pad("f", _scene, -1);
    // Nobody claims or swallows, so the offer passes through all six. They are drawn f, a, b, d,
    // e, c, and hear in the reverse order.
    for (Node* n : std::initializer_list<Node*>{a, b, c, d, e, f}) listen(n, false);
    touch(TouchPhase::Began);
    EXPECT_EQ(take(), (Heard{"c:began", "e:began", "d:began", "b:began", "a:began", "f:began"}));

    // Raising a node moves it up the order; two listeners on one node: the later one first.
    a->setLocalZOrder(2);
    // The new name tells the second listener on this node from the first, which goes on noting
    // "a".
    a->setName("a2");
    listen(a, false);
    // Closes the touch still down from above; otherwise the next start would be ignored. It was
    // not claimed, so the log stays empty.
    touch(TouchPhase::Ended);
    touch(TouchPhase::Began);
    EXPECT_EQ(take(), (Heard{"a2:began", "a:began", "c:began", "e:began", "d:began", "b:began", "f:began"}));
}

TEST_F(EventDispatcherTest, ClaimersGetTheMovesAndTheEnd) {
    listen(pad("low", _scene), true);
    listen(pad("mid", _scene), false);
    listen(pad("top", _scene), true);  // claims without swallowing: the offer goes on
    touch(TouchPhase::Began);
    // Goes to the two claimers in the order they were offered the touch; "mid" declined and is
    // passed over.
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (Heard{"top:began", "mid:began", "low:began", "top:moved", "low:moved", "top:ended",
                             "low:ended"}));
}

TEST_F(EventDispatcherTest, SwallowingStopsTheOffer) {
    listen(pad("low", _scene), true);
    // Claims and swallows, so "low" is not even offered the touch.
    listen(pad("top", _scene), true, true);
    touch(TouchPhase::Began);
    // Reaches the claimer like an end does, and frees the dispatcher for the next start.
    touch(TouchPhase::Cancelled);
    EXPECT_EQ(take(), (Heard{"top:began", "top:cancelled"}));
    // A swallowing listener that does not claim lets the touch through.
    listen(pad("glass", _scene), false, true);
    touch(TouchPhase::Began);
    EXPECT_EQ(take(), (Heard{"glass:began", "top:began"}));
}

TEST_F(EventDispatcherTest, UnclaimedTouchEndsNowhere) {
    listen(pad("a", _scene), false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), Heard{"a:began"});
    touch(TouchPhase::Moved);  // no touch is down
    touch(TouchPhase::Ended);
    EXPECT_TRUE(take().empty());
}

TEST_F(EventDispatcherTest, OneTouchAtATime) {
    listen(pad("a", _scene), true);
    touch(TouchPhase::Began);
    // Ignored while the first touch is down: it is neither offered again nor counted, so one end
    // is enough to finish.
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (Heard{"a:began", "a:ended"}));
}

TEST_F(EventDispatcherTest, NodeOutOfTheRunningSceneDoesNotHear) {
    Pad* inside = pad("inside", _scene);
    Pad* leaving = pad("leaving", inside);
    listen(inside, false);
    listen(leaving, true);
    // No parent holds this node, so the test has to.
    RefPtr<Pad> loose = Pad::create("loose");  // never in the scene
    listen(loose.get(), true);
    // Keeps the node alive while it is out of the scene, so that it can be put back.
    RefPtr<Pad> keep(leaving);
    // Passing false keeps the node's listeners: once added again it hears without a new listen().
    leaving->removeFromParent(false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), Heard{"inside:began"});
    // Drawn after its parent, so it is asked before "inside"; it alone claims and so it alone gets
    // the end.
    inside->addChild(leaving);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (Heard{"leaving:began", "inside:began", "leaving:ended"}));

    // Leaving while it holds the touch: the rest of the touch is not delivered to it.
    touch(TouchPhase::Began);
    // Taken out between start and end. The claim does not survive this, though the node itself
    // does.
    leaving->removeFromParent(false);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (Heard{"leaving:began", "inside:began"}));
    inside->addChild(leaving);

    // Nor, of course, once the node is gone.
    touch(TouchPhase::Began);
    leaving->removeFromParent();
    // Drops the last reference the test holds; the tick then gives the pool its chance to let go,
    // so the end arrives with the claimer gone.
    keep = nullptr;
    tick();
    touch(TouchPhase::Ended);
    EXPECT_EQ(take(), (Heard{"leaving:began", "inside:began"}));
}

TEST_F(EventDispatcherTest, KeyReleaseReachesEveryKeyListener) {
    std::vector<std::string> heard;
    for (const char* name : {"a", "b", "c"}) {
        auto* l = EventListenerKeyboard::create();
        // The name is a string literal, so capturing the pointer is enough. The code is appended
        // as a number: "c" and 6 give "c6".
        l->onKeyReleased = [&heard, name](int code, Event*) { heard.push_back(name + std::to_string(code)); };
        EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(l, pad(name, _scene));
    }
    // A key has no claim or swallowing here: all three listeners hear it, topmost node first.
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    EXPECT_EQ(heard, (std::vector<std::string>{"c6", "b6", "a6"}));
    const InputRecord& r = EventDispatcher::getInstance().getInputRecord().back();
    EXPECT_EQ(r.phase, "keyReleased");
    EXPECT_EQ(r.keyCode, kKeyCodeBack);
}

TEST_F(EventDispatcherTest, DisabledDispatcherDropsInputWithoutLeavingATouchDown) {
    listen(pad("a", _scene), true);
    std::vector<int> keys;
    auto* k = EventListenerKeyboard::create();
    k->onKeyReleased = [&keys](int code, Event*) { keys.push_back(code); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(k, _scene);

    touch(TouchPhase::Began);
    // Turned off while "a" holds a touch. The claimer gets no cancel for it, as the log below
    // shows.
    EventDispatcher::getInstance().setEnabled(false);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    // Dropped as well, so it must not count as a touch that is down once input is back.
    touch(TouchPhase::Began);
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    EXPECT_EQ(take(), Heard{"a:began"});
    EXPECT_TRUE(keys.empty());

    EventDispatcher::getInstance().setEnabled(true);
    touch(TouchPhase::Ended);  // the end of the touch that began while input was off
    // Would be ignored if either earlier touch were still held as down; hearing it proves that
    // both were let go.
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    EventDispatcher::getInstance().dispatchKeyReleased(kKeyCodeBack);
    EXPECT_EQ(take(), (Heard{"a:began", "a:ended"}));
    EXPECT_EQ(keys, std::vector<int>{kKeyCodeBack});
}

TEST_F(EventDispatcherTest, InputRecordNamesPhaseLocationAndClaimer) {
    listen(pad("a", _scene), false);
    // Lies above "a" and claims, so the first three records name its node's class.
    EventListenerTouchOneByOne* claimer = listen(pad("b", _scene), true);
    touch(TouchPhase::Began, 12, 34);
    touch(TouchPhase::Moved, 15, 30);
    touch(TouchPhase::Ended, 16, 29);
    // Leaves only "a", which declines, so the next touch has no claimer and its records carry an
    // empty name.
    EventDispatcher::getInstance().removeEventListener(claimer);
    touch(TouchPhase::Began, 1, 2);
    touch(TouchPhase::Ended, 3, 4);  // unclaimed: recorded, delivered to nobody
    struct Expected {
        const char* phase;
        Vec2 location;
        const char* claimedBy;
    };
    const Expected expected[] = {{"began", {12, 34}, "Pad"},
                                 {"moved", {15, 30}, "Pad"},
                                 {"ended", {16, 29}, "Pad"},
                                 {"began", {1, 2}, ""},
                                 {"ended", {3, 4}, ""}};
    const auto& record = EventDispatcher::getInstance().getInputRecord();
    // Must stop the test on a mismatch, as the loop indexes both lists by the same counter.
    ASSERT_EQ(record.size(), std::size(expected));
    for (std::size_t i = 0; i < record.size(); ++i) {
        EXPECT_EQ(record[i].phase, expected[i].phase) << i;
        EXPECT_EQ(record[i].location, expected[i].location) << i;
        EXPECT_EQ(record[i].claimedBy, expected[i].claimedBy) << i;
    }
}

TEST_F(EventDispatcherTest, InputRecordKeepsOnlyTheNewestInputsOfALongDrag) {
    listen(pad("a", _scene), true);
    touch(TouchPhase::Began, 0, 0);
    // The x of each move is its number, so a record can be recognised by its location. Floats hold
    // whole numbers up to 100000 exactly, so the comparisons below need no tolerance.
    constexpr int kMoves = 100000;
    std::size_t largest = 0;
    for (int i = 1; i <= kMoves; ++i) {
        touch(TouchPhase::Moved, static_cast<float>(i), 0);
        // Measured after every move, since the size at the end alone would not show whether the
        // record had grown past its limit in between.
        largest = std::max(largest, EventDispatcher::getInstance().getInputRecord().size());
    }
    EXPECT_LE(largest, EventDispatcher::kInputRecordCapacity);
    const auto& record = EventDispatcher::getInstance().getInputRecord();
    ASSERT_FALSE(record.empty());
    // The newest input must survive the trimming; only older ones may go.
    EXPECT_EQ(record.back().location.x, static_cast<float>(kMoves));
    // Oldest first, with nothing missing between the first kept and the last.
    for (std::size_t i = 1; i < record.size(); ++i)
        EXPECT_EQ(record[i].location.x, record[i - 1].location.x + 1);
}

TEST_F(EventDispatcherTest, ClaimerMayRemoveItsNodeWhenTheTouchEnds) {
    // Counted with the scene already running, so the pad and its listener are the additions that
    // have to disappear again.
    const long before = Ref::getLiveObjectCount();
    Pad* button = pad("button", _scene);
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    // Removes the node from within its own listener's callback, so the dispatcher has to get
    // through the rest of the delivery without them.
    l->onTouchEnded = [button](Touch*, Event*) { button->removeFromParent(); };
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(l, button);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    // Lets the autorelease pool drain; until then objects may still be counted as live.
    tick();
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    EXPECT_EQ(Ref::getLiveObjectCount(), before);
}

}  // namespace
}  // namespace engine
