// Reference counting, the autorelease pool, createAutoreleased and RefList.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefList.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

/** Counts its destructions; optionally pools a new probe from its destructor. */
class Probe : public Ref {
  public:
    // The result decides the object's fate: on false, createAutoreleased deletes it and returns
    // null.
    bool init(bool succeed = true, bool poolAnotherWhenFreed = false) {
        _poolAnother = poolAnotherWhenFreed;
        return succeed;
    }
    ~Probe() override {
        ++freed;
        // The new probe is made with the default arguments, so it pools no further one and the
        // chain ends after one step.
        if (_poolAnother) createAutoreleased<Probe>();
    }
    static inline int freed = 0;

  private:
    bool _poolAnother = false;
};

class RefTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drain first, then reset: objects left over from earlier would otherwise be counted as
        // freed by this test.
        AutoreleasePool::getInstance().drain();
        Probe::freed = 0;
    }
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
};

TEST_F(RefTest, AutoreleasedObjectLivesUntilTheDrainUnlessRetained) {
    Probe* kept = createAutoreleased<Probe>();
    Probe* dropped = createAutoreleased<Probe>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(AutoreleasePool::getInstance().getPendingCount(), 2u);
    kept->retain();
    // One reference is the pool's, to be dropped at the drain, the other comes from retain().
    EXPECT_EQ(kept->getReferenceCount(), 2);

    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::freed, 1);  // `dropped` is gone
    (void)dropped;
    EXPECT_EQ(kept->getReferenceCount(), 1);
    EXPECT_EQ(AutoreleasePool::getInstance().getPendingCount(), 0u);

    kept->retain();
    // Retain raises the count to 2, autorelease only queues a later release, and release() brings
    // it back to 1. The probe therefore lives on until the drain drops that last reference.
    kept->autorelease();
    kept->release();
    EXPECT_EQ(Probe::freed, 1);
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::freed, 2);
}

TEST_F(RefTest, DrainAlsoReleasesObjectsPooledWhileDraining) {
    // Compared with a starting value, not zero, because objects outside this test may be alive.
    const long before = Ref::getLiveObjectCount();
    createAutoreleased<Probe>(true, true);
    // Freeing the first probe pools a second one in the middle of the drain. Both must be gone
    // after this single call, so the drain has to go on until the pool is empty.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(Probe::freed, 2);
    EXPECT_EQ(AutoreleasePool::getInstance().getPendingCount(), 0u);
    EXPECT_EQ(Ref::getLiveObjectCount(), before);
}

// A failed init must leave no trace: the probe is destroyed at once, without waiting for a drain,
// and nothing stays in the pool.
TEST_F(RefTest, CreateAutoreleasedDeletesAndReturnsNullWhenInitFails) {
    const long before = Ref::getLiveObjectCount();
    EXPECT_EQ(createAutoreleased<Probe>(false), nullptr);
    EXPECT_EQ(Probe::freed, 1);
    EXPECT_EQ(Ref::getLiveObjectCount(), before);
    EXPECT_EQ(AutoreleasePool::getInstance().getPendingCount(), 0u);
}

TEST_F(RefTest, LiveObjectCountFallsBackWhenANodeTreeIsFreed) {
    const long before = Ref::getLiveObjectCount();
    Node* root = Node::create();
    root->retain();
    for (int i = 0; i < 10; ++i) {
        Node* child = Node::create();
        root->addChild(child);
        child->addChild(Node::create());
    }
    // Takes away the pool's references, so the root lives by the retain above and the other nodes
    // by their parents alone.
    AutoreleasePool::getInstance().drain();
    // One root, ten children and one grandchild under each: 1 + 10 + 10 = 21.
    EXPECT_EQ(Ref::getLiveObjectCount(), before + 21);
    root->release();
    EXPECT_EQ(Ref::getLiveObjectCount(), before);
}

TEST_F(RefTest, RefPtrHoldsOneReferencePerCopy) {
    Probe* probe = createAutoreleased<Probe>();
    {
        RefPtr<Probe> a(probe);
        RefPtr<Probe> b = a;
        RefPtr<Probe> c;
        c = b;
        // The pool, a, b and c hold one reference each.
        EXPECT_EQ(probe->getReferenceCount(), 4);
        RefPtr<Probe> moved(std::move(c));
        // A move hands c's reference over, so the count stays; after the drain a, b and moved
        // account for the 3.
        EXPECT_EQ(probe->getReferenceCount(), 4);
        AutoreleasePool::getInstance().drain();
        EXPECT_EQ(probe->getReferenceCount(), 3);
    }
    EXPECT_EQ(Probe::freed, 1);
}

// ---- RefList

class RefListTest : public RefTest {
  protected:
    /** Probes owned by nothing but the lists that hold them (after the drain). */
    std::vector<Probe*> makeProbes(RefList<Probe>& list, int count) {
        // Plain pointers that own nothing: they are valid only as long as a list or another holder
        // keeps the probe.
        std::vector<Probe*> probes;
        for (int i = 0; i < count; ++i) {
            probes.push_back(createAutoreleased<Probe>());
            list.pushBack(probes.back());
        }
        AutoreleasePool::getInstance().drain();
        return probes;
    }
};

TEST_F(RefListTest, HoldsOneReferencePerListing) {
    RefList<Probe> list;
    std::vector<Probe*> p = makeProbes(list, 2);
    list.pushBack(p[0]);
    // The same probe is listed twice and counted twice. Erasing the first listing leaves p[1],
    // p[0], which is why p[0] is then found at index 1.
    EXPECT_EQ(p[0]->getReferenceCount(), 2);
    EXPECT_EQ(p[1]->getReferenceCount(), 1);
    EXPECT_TRUE(list.eraseObject(p[0]));  // the first listing only
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], p[1]);
    EXPECT_EQ(list.indexOf(p[0]), 1);
    EXPECT_EQ(Probe::freed, 0);
    list.eraseObject(p[0]);
    EXPECT_EQ(Probe::freed, 1);
    EXPECT_FALSE(list.eraseObject(p[0]));
}

TEST_F(RefListTest, ErasingDuringAnIndexWalkGoesOnWithTheFollower) {
    RefList<Probe> list;
    std::vector<Probe*> p = makeProbes(list, 5);
    std::vector<Probe*> visited;
    // The index moves on only when nothing was erased, because erase() shifts the follower into
    // place i. The two erased probes are neighbours, so advancing after an erase would skip p[2]
    // and show up in the visited order.
    for (std::size_t i = 0; i < list.size();) {
        visited.push_back(list[i]);
        if (list[i] == p[1] || list[i] == p[2]) {
            list.erase(i);
        } else {
            ++i;
        }
    }
    EXPECT_EQ(visited, p);
    EXPECT_EQ(Probe::freed, 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(1), p[3]);
}

TEST_F(RefListTest, CopyRetainsAndClearAndDestructionRelease) {
    auto list = std::make_unique<RefList<Probe>>();
    std::vector<Probe*> p = makeProbes(*list, 3);
    RefList<Probe> copy(*list);
    RefList<Probe> assigned;
    assigned.pushBack(p[0]);
    assigned = copy;
    // One reference each from the original, the copy and the assigned list. Assignment must also
    // release what the target held before, or p[0] would stand at 4.
    EXPECT_EQ(p[0]->getReferenceCount(), 3);
    EXPECT_EQ(p[2]->getReferenceCount(), 3);

    // Destroying one list and clearing another must free nothing while the third still holds the
    // probes.
    list.reset();
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(Probe::freed, 0);
    EXPECT_EQ(p[1]->getReferenceCount(), 1);
    assigned.clear();
    EXPECT_EQ(Probe::freed, 3);
}

}  // namespace
}  // namespace engine
