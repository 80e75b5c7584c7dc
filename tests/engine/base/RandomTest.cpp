// The game's random draws: reproducible from a seed, closed integer ranges, a replaceable source.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/base/Random.h"

namespace engine {
namespace {

std::vector<double> draws(std::uint32_t seed) {
    seedRandom(seed);
    std::vector<double> out;
    for (int i = 0; i < 20; ++i) {
        out.push_back(randomInt(0, 1000));
        out.push_back(randomReal(-1.0, 1.0));
    }
    return out;
}

TEST(RandomTest, SeedMakesTheDrawsReproducible) {
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
    seedRandom(43);
    EXPECT_EQ(getRandomSeed(), 43u);
}

TEST(RandomTest, IntegerRangeIncludesBothEnds) {
    seedRandom(1);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(randomInt(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(randomInt(7, 7), 7);
    for (int i = 0; i < 500; ++i) {
        const double r = randomReal(2.0, 3.0);
        ASSERT_GE(r, 2.0);
        ASSERT_LT(r, 3.0);
    }
}

TEST(RandomTest, EffectsGeneratorDoesNotShiftTheGameDraws) {
    seedRandom(9);
    const int expected = randomInt(0, 1 << 30);
    seedRandom(9);
    for (int i = 0; i < 100; ++i) effectsRandomEngine()();
    EXPECT_EQ(randomInt(0, 1 << 30), expected);
}

class ScriptedSource : public RandomSource {
  public:
    int nextInt(int a, int) override { return a + 100; }
    double nextReal(double, double b) override { return b + 0.5; }
};

TEST(RandomTest, InstalledSourceAnswersUntilRemoved) {
    ScriptedSource source;
    setRandomSource(&source);
    EXPECT_EQ(randomInt(1, 6), 101);
    EXPECT_EQ(randomReal(0, 2), 2.5);
    setRandomSource(nullptr);
    seedRandom(3);
    const int r = randomInt(1, 6);
    EXPECT_GE(r, 1);
    EXPECT_LE(r, 6);
}

}  // namespace
}  // namespace engine
