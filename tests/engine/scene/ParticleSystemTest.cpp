// Particle systems: the explosion's burst, stopping, dying out, removing itself, its own generator.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/engine/EngineTestSupport.h"

namespace engine {
namespace {

// Starts each test with a scene already running, so that a system added to it is moved on by
// tick(). Sixty ticks make one second.
class ParticleSystemTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        _scene = runScene();
    }
    Scene* _scene = nullptr;
};

TEST_F(ParticleSystemTest, ExplosionEmitsItsTotalWithinATenthOfASecond) {
    // The total must come out exact however it divides over the six ticks of a tenth of a second:
    // 7 is about 1.17 a tick, 100 about 16.67.
    for (int total : {1, 7, 10, 20, 25, 30, 45, 50, 64, 100, 150}) {
        SCOPED_TRACE(total);
        ParticleSystem* p = ParticleSystem::createExplosion(total);
        p->setLife(1.0f);
        p->setLifeVar(0.5f);
        _scene->addChild(p);
        // The restart comes half-way through the burst, so resetSystem() has to drop what is
        // already out and begin the count again.
        tick(3);
        p->resetSystem();
        EXPECT_EQ(p->getParticleCount(), 0u);
        tick(6);
        EXPECT_EQ(p->getParticleCount(), static_cast<std::size_t>(total));
        // The seventh tick passes the end of the burst. The shortest life is 1.0 - 0.5 = 0.5 s, so
        // nothing has died and the count still equals the total.
        tick();
        EXPECT_FALSE(p->isActive());
        EXPECT_EQ(p->getParticleCount(), static_cast<std::size_t>(total));
        tick(90);  // 1.5 s, the longest life
        EXPECT_EQ(p->getParticleCount(), 0u);
        EXPECT_EQ(p->getParent(), _scene);  // not asked to remove itself
        p->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, StopKeepsTheLiveParticlesUntilTheyDie) {
    ParticleSystem* p = ParticleSystem::createFlower(200);
    p->setLife(1.0f);
    // Without variance each particle lives exactly 60 ticks, so its death follows from its birth
    // alone.
    p->setLifeVar(0.0f);
    _scene->addChild(p);
    tick(30);
    const std::size_t live = p->getParticleCount();
    ASSERT_GT(live, 0u);
    p->stopSystem();
    EXPECT_EQ(p->getParticleCount(), live);
    std::size_t previous = live;
    // One tick short of a full life. With nothing new emitted, the count may only stay or fall.
    for (int i = 0; i < 59; ++i) {
        tick();
        ASSERT_LE(p->getParticleCount(), previous);
        previous = p->getParticleCount();
    }
    EXPECT_GT(previous, 0u);  // the last ones, born just before the stop, are still alive
    tick(2);
    EXPECT_EQ(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfWhenAsked) {
    // Taken before the system exists, so that equality at the end shows it was freed and not
    // merely detached.
    const long before = Ref::getLiveObjectCount();
    ParticleSystem* p = ParticleSystem::createExplosion(30);
    p->setAutoRemoveOnFinish(true);
    _scene->addChild(p);
    // Emission ended long ago, but particles still live after 1 s, so the system must stay.
    tick(60);
    EXPECT_EQ(p->getParent(), _scene);
    tick(60);  // the longest life is 1.6 s
    // The system is gone by now, so p must not be used here.
    EXPECT_EQ(_scene->getChildrenCount(), 0u);
    EXPECT_EQ(Ref::getLiveObjectCount(), before);
}

TEST_F(ParticleSystemTest, ParticlesDoNotChangeTheGameDraws) {
    seedRandom(77);
    const int expected[3] = {randomInt(0, 1 << 30), randomInt(0, 1 << 30), randomInt(0, 1 << 30)};
    // The same seed again: a single draw taken from the game's generator by the particles would
    // shift the values compared at the end.
    seedRandom(77);
    ParticleSystem* p = ParticleSystem::createFlower(100);
    _scene->addChild(p);
    ParticleSystem* e = ParticleSystem::createExplosion(50);
    _scene->addChild(e);
    for (int i = 0; i < 40; ++i) {
        tick();
        Director::getInstance().buildFrame();
    }
    // Without live particles and drawn triangles the comparison below would prove nothing.
    ASSERT_GT(p->getParticleCount(), 0u);
    ASSERT_GT(Director::getInstance().getRenderList().getTriangleCount(), 0u);
    for (int value : expected) EXPECT_EQ(randomInt(0, 1 << 30), value);
}

TEST_F(ParticleSystemTest, StoppedEmptySystemsCostNoTickUntilRestarted) {
    Scheduler& scheduler = Scheduler::getInstance();
    const std::size_t before = scheduler.getActiveEntryCount();
    // The RefPtr keeps the system alive after it leaves the scene, so its parent can still be
    // asked for at the end.
    RefPtr<ParticleSystem> p = ParticleSystem::createExplosion(20);
    p->stopSystem();
    _scene->addChild(p.get());
    EXPECT_TRUE(p->isIdle());
    EXPECT_EQ(scheduler.getActiveEntryCount(), before);

    p->resetSystem();
    EXPECT_EQ(scheduler.getActiveEntryCount(), before + 1);
    tick(6);
    EXPECT_EQ(p->getParticleCount(), 20u);
    tick(120);  // stopped after a tenth of a second, every particle dead by now
    EXPECT_TRUE(p->isIdle());
    EXPECT_EQ(scheduler.getActiveEntryCount(), before);

    // Asked to remove itself while idle, it leaves at the next tick as an updated one would.
    p->setAutoRemoveOnFinish(true);
    EXPECT_EQ(p->getParent(), _scene);
    tick();
    EXPECT_EQ(p->getParent(), nullptr);
}

}  // namespace
}  // namespace engine
