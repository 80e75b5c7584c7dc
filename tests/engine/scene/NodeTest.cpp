// Nodes: transforms and anchors, child order, removal (also from the node's own callbacks), lifecycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

using testing::BackendTest;
using testing::EngineTest;

// Checks how nodes place their children, order them, and enter, leave and die. The transform tests
// compare points converted by hand with what the node computes, and the hierarchy tests read the
// order of children back by name. The lifecycle tests run a scene and step it tick by tick, using
// static counters in a small Node subclass to see when nodes enter, exit and are destroyed.
// Autoreleased objects live until the pool drains, so a tick or an explicit drain decides when
// counts of destroyed nodes can be trusted.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// ---- transforms

TEST(NodeTransformTest, NodeToParentAppliesAnchorScaleAndClockwiseRotation) {
    struct Case {
        const char* what;
        Vec2 anchor;
        Size content;
        Vec2 position;
        float scaleX, scaleY, rotation;
        // `local` is a point in the node's own space and `expected` the same point in its parent's
        // space.
        Vec2 local, expected;
    };
    // The steps are: subtract the anchor point, scale, rotate clockwise, add the position. For the
    // scaled case the anchor point is (20, 10), so the corner becomes (-20, -10), then (-40, -30),
    // and lands on (60, 70). In the last case (1, 0) scales to (2, 0), turns to (0, 2) and lands
    // on (5, 7); rotating first would give (5, 6).
    const Case cases[] = {
        {"plain node: position is the local origin", {0, 0}, {40, 20}, {10, 20}, 1, 1, 0, {1, 2}, {11, 22}},
        {"middle anchor sits on the position",
         {0.5f, 0.5f},
         {40, 20},
         {100, 100},
         1,
         1,
         0,
         {20, 10},
         {100, 100}},
        {"middle anchor: bottom-left corner", {0.5f, 0.5f}, {40, 20}, {100, 100}, 1, 1, 0, {0, 0}, {80, 90}},
        {"scale about the anchor", {0.5f, 0.5f}, {40, 20}, {100, 100}, 2, 3, 0, {0, 0}, {60, 70}},
        {"90 degrees turns +x to -y", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"90 degrees turns +y to +x", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {0, 1}, {1, 0}},
        {"rotation about the anchor", {0.5f, 0.5f}, {40, 20}, {100, 100}, 1, 1, 90, {40, 10}, {100, 80}},
        {"scale then rotation", {0, 0}, {0, 0}, {5, 5}, 2, 1, -90, {1, 0}, {5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setAnchorPoint(c.anchor);
        node->setContentSize(c.content);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        expectNear(node->getNodeToParentTransform().apply(c.local), c.expected);
    }
    // There is no fixture here, so the test empties the pool itself instead of leaving its nodes
    // to a later test.
    AutoreleasePool::getInstance().drain();
}

TEST(NodeTransformTest, WorldSpaceGoesThroughTheParentChainAndNodeSpaceUndoesIt) {
    // The root needs its own reference to outlive the drain below, while its descendants are held
    // by their parents.
    RefPtr<Node> root = Node::create();
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    root->addChild(parent);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);

    // (3, 0) in the child: turned to (0, -3), moved to (10, 7) in the parent, then (120, 64).
    expectNear(child->convertToWorldSpace({3, 0}), {120, 64});
    for (const Vec2& world : {Vec2(120, 64), Vec2(0, 0), Vec2(-37.5f, 410)}) {
        // A round trip alone would also pass if both directions shared the same mistake, so the
        // worked point is checked in each direction as well.
        expectNear(child->convertToWorldSpace(child->convertToNodeSpace(world)), world);
    }
    expectNear(child->convertToNodeSpace({120, 64}), {3, 0});
    AutoreleasePool::getInstance().drain();
}

TEST(NodeTransformTest, BoundingBoxIsTheTransformedContentBox) {
    RefPtr<Node> node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setRotation(90);
    // Turned by 90 degrees, the 40 × 20 box becomes 20 wide and 40 high around (100, 100), so its
    // lower left corner is (90, 80).
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 90, 1e-3f);
    EXPECT_NEAR(box.getMinY(), 80, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 40, 1e-3f);
    AutoreleasePool::getInstance().drain();
}

// The sprites and labels made here use sprite frames and a font file, so the backend fixture is
// needed.
class NodeAnchorTest : public BackendTest {};

TEST_F(NodeAnchorTest, EachKindHasItsAnchor) {
    const Vec2 middle(0.5f, 0.5f);
    Sprite* ball = Sprite::createWithSpriteFrameName("ball.png");
    struct Case {
        const char* kind;
        Node* node;
        Vec2 anchor;
    };
    const Case cases[] = {
        {"Node", Node::create(), Vec2::ZERO},
        {"DrawNode", DrawNode::create(), Vec2::ZERO},
        {"Layer", Layer::create(), Vec2::ZERO},
        {"LayerColor", LayerColor::create(Color4B::BLACK, 50, 60), Vec2::ZERO},
        {"Scene", Scene::create(), Vec2::ZERO},
        {"Menu", Menu::createWithItems({}), Vec2::ZERO},
        {"ParticleSystem", ParticleSystem::createExplosion(10), Vec2::ZERO},
        {"Sprite", ball, middle},
        {"Label", Label::createWithTTF("Hi", "fonts/arial.ttf", 16), middle},
        {"MenuItemSprite",
         MenuItemSprite::create(Sprite::createWithSpriteFrameName("ball.png"), nullptr, nullptr), middle},
    };
    for (const Case& c : cases) {
        // The checks that follow use the pointer, so a kind that could not be created has to end
        // the test here.
        ASSERT_NE(c.node, nullptr) << c.kind;
        EXPECT_EQ(c.node->getAnchorPoint(), c.anchor) << c.kind;
        // The label of the case is also the class name the node must report.
        EXPECT_EQ(c.node->getClassName(), c.kind);
    }
    // A colour layer's position is its bottom-left corner.
    Node* layer = cases[3].node;
    layer->setPosition(7, 9);
    EXPECT_EQ(layer->getBoundingBox().origin, Vec2(7, 9));
}

TEST_F(NodeAnchorTest, ChildAtHalfTheSpriteSizeSitsOnTheSpriteCentre) {
    Sprite* sprite = Sprite::createWithSpriteFrameName("brick.png");
    ASSERT_NE(sprite, nullptr);
    const Size size = sprite->getContentSize();
    EXPECT_EQ(size, Size(48, 48));  // 192 sheet pixels at 4 pixels a unit
    Scene* scene = runScene();
    scene->addChild(sprite);
    sprite->setPosition(200, 300);
    sprite->setScale(1.5f);
    sprite->setRotation(30);
    Node* child = Node::create();
    // Half of 48 each way is (24, 24), the sprite's anchor point. Scaling and rotation turn around
    // that point, so the child stays on the sprite's position whatever their values.
    child->setPosition(size.width / 2, size.height / 2);
    sprite->addChild(child);
    expectNear(child->convertToWorldSpace(Vec2::ZERO), {200, 300});
}

// ---- hierarchy

std::vector<std::string> namesOf(const Node* parent) {
    std::vector<std::string> names;
    // The names come out in child order, which is the order the hierarchy tests check.
    for (const Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

TEST(NodeHierarchyTest, ChildrenGoByZThenOrderOfAddition) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(Node::create(), 1, "a");
    parent->addChild(Node::create(), -1, "b");
    parent->addChild(Node::create(), 1, "c");
    parent->addChild(Node::create(), 0, "d");
    // "a" and "c" share order 1 and keep the order in which they were added.
    EXPECT_EQ(namesOf(parent.get()), (std::vector<std::string>{"b", "d", "a", "c"}));

    parent->getChildByName("c")->setLocalZOrder(-5);
    parent->getChildByName("b")->setLocalZOrder(1);
    // "b" now shares order 1 with "a" but was added after it, so it comes second. A change of
    // order does not count as a new addition.
    EXPECT_EQ(namesOf(parent.get()), (std::vector<std::string>{"c", "d", "a", "b"}));

    // Taken out and added again, a node counts as added last.
    RefPtr<Node> a = parent->getChildByName("a");
    a->removeFromParent();
    parent->addChild(a.get(), 1, "a");
    EXPECT_EQ(namesOf(parent.get()), (std::vector<std::string>{"c", "d", "b", "a"}));
    AutoreleasePool::getInstance().drain();
}

TEST(NodeHierarchyTest, ChildByTagOrNameIsTheFirstInChildOrder) {
    RefPtr<Node> parent = Node::create();
    parent->addChild(Node::create(), 2, 7);
    parent->addChild(Node::create(), 1, 7);
    parent->addChild(Node::create(), 0, "x");
    parent->getChildByName("x")->setTag(8);
    ASSERT_NE(parent->getChildByTag(7), nullptr);
    // The child with order 2 was added first, but the one with order 1 comes earlier among the
    // children and is the one found.
    EXPECT_EQ(parent->getChildByTag(7)->getLocalZOrder(), 1);
    EXPECT_EQ(parent->getChildByTag(8), parent->getChildByName("x"));
    EXPECT_EQ(parent->getChildByTag(9), nullptr);
    EXPECT_EQ(parent->getChildByName("y"), nullptr);
    parent->removeChildByTag(7);
    // Only the first match is removed, so the other child with tag 7 is still there.
    EXPECT_EQ(parent->getChildByTag(7)->getLocalZOrder(), 2);
    AutoreleasePool::getInstance().drain();
}

/** Counts how often it enters, exits and is destroyed. */
class Tracked : public Node {
  public:
    static Tracked* create() { return createAutoreleased<Tracked>(); }
    ~Tracked() override { ++destroyed; }
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
    void onExit() override {
        Node::onExit();
        ++exited;
    }
    // These are static because they must still be readable after the nodes are gone. They add up
    // over all instances.
    static inline int entered = 0, exited = 0, destroyed = 0;
};

class NodeLifecycleTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Static counters carry over from one test to the next, so each test starts them at zero.
        Tracked::entered = Tracked::exited = Tracked::destroyed = 0;
        // The scene is already running, so nodes added to it enter at once.
        _scene = runScene();
    }
    Scene* _scene = nullptr;
};

TEST_F(NodeLifecycleTest, RemoveAllChildrenExitsAndFreesThem) {
    Node* holder = Node::create();
    _scene->addChild(holder);
    for (int i = 0; i < 4; ++i) {
        Tracked* t = Tracked::create();
        holder->addChild(t);
        // Each of the four nodes gets a child of its own, which makes the eight that are counted
        // below.
        t->addChild(Tracked::create());
    }
    EXPECT_EQ(Tracked::entered, 8);
    // The tick lets the pool drop its references, leaving the parents as the only owners. Without
    // it the nodes would outlive removeAllChildren() and the count of destroyed nodes would be too
    // low.
    tick();
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(Tracked::exited, 8);
    EXPECT_EQ(Tracked::destroyed, 8);
}

TEST_F(NodeLifecycleTest, CleanupStopsActionsAndTimersOfTheWholeSubtree) {
    Node* node = Node::create();
    Node* child = Node::create();
    node->addChild(child);
    _scene->addChild(node);
    int fired = 0;
    for (Node* n : {node, child}) {
        n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
        // An interval of 0 fires on every tick, so the two nodes together add 2 a tick.
        n->schedule([&fired](float) { ++fired; }, 0.0f, "count");
    }
    tick();
    EXPECT_EQ(fired, 2);

    // Without cleanup the node keeps them, paused while it is out of the scene.
    RefPtr<Node> keep(node);
    node->removeFromParent(false);
    tick(5);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // 60 units in one second is 1 unit a tick, so the child has moved for just the one tick before
    // the removal.
    EXPECT_EQ(child->getPositionX(), 1.0f);
    _scene->addChild(node);
    tick();
    EXPECT_EQ(fired, 4);
    // The action goes on from where it stopped: the five ticks outside the scene are not made up
    // for.
    EXPECT_EQ(child->getPositionX(), 2.0f);

    // Without an argument the removal also cleans up, so adding the node again below resumes
    // nothing.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("count"));
    _scene->addChild(node);
    tick(3);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(child->getPositionX(), 2.0f);
}

TEST_F(NodeLifecycleTest, DestructorUnregistersListenersAndTimers) {
    Tracked* node = Tracked::create();
    node->retain();
    RefPtr<EventListenerTouchOneByOne> listener = EventListenerTouchOneByOne::create();
    EventDispatcher::getInstance().addEventListenerWithSceneGraphPriority(listener.get(), node);
    // Half a second is far longer than the single tick below, so the timer is still registered
    // when the node dies.
    node->schedule([](float) {}, 0.5f, "timer");
    // Both counts are taken while the node is alive, as the starting point for the differences
    // below.
    const int listenerRefs = listener->getReferenceCount();
    const std::size_t timers = Scheduler::getInstance().getEntryCount();

    node->release();
    tick();  // the pool lets go of the listener's first reference
    EXPECT_EQ(Tracked::destroyed, 1);
    // The two lost references are the pool's and the one held through the node's registration. The
    // RefPtr here keeps the listener readable.
    EXPECT_EQ(listener->getReferenceCount(), listenerRefs - 2);
    EXPECT_EQ(Scheduler::getInstance().getEntryCount(), timers - 1);
}

TEST_F(NodeLifecycleTest, RemovingItselfFromItsOwnSequenceIsSafe) {
    Tracked* node = Tracked::create();
    _scene->addChild(node);
    bool after = false;
    // At 60 ticks a second the move of 0.1 seconds takes six ticks, so five leave the node alive
    // and the sixth runs the removal.
    node->runAction(Sequence::create({MoveBy::create(0.1f, Vec2(6, 0)),
                                      CallFunc::create([](Node* sender) { sender->removeFromParent(); }),
                                      CallFunc::create([&after](Node*) { after = true; })}));
    tick(5);
    EXPECT_EQ(Tracked::destroyed, 0);
    tick();
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    // The node is destroyed within the same tick, but only after the sequence has stopped using
    // it.
    EXPECT_EQ(Tracked::destroyed, 1);
    EXPECT_FALSE(after);  // what followed the removal was stopped with the node
    EXPECT_EQ(ActionManager::getInstance().getRunningActionCount(), 0u);
    // More ticks show that nothing still tries to step the destroyed node.
    tick(3);
}

TEST_F(NodeLifecycleTest, RemovingItselfFromItsOwnTimerIsSafe) {
    Tracked* node = Tracked::create();
    _scene->addChild(node);
    int fired = 0;
    node->schedule(
        [node, &fired](float) {
            ++fired;
            // The node goes away while its own timer callback is running, so the callback must
            // remain valid until it returns.
            node->removeFromParent();
        },
        0.0f, "bye");
    tick(3);
    // The timer would fire on all three ticks, but the removal ends it after the first.
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Tracked::destroyed, 1);
}

}  // namespace
}  // namespace engine
