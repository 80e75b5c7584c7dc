// The game's random draws: reproducible from a seed, closed integer ranges, a replaceable source.
#include <gtest/gtest.h>

#include <random>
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

// Expected values worked out apart from the engine, from the generator's raw words (std::mt19937 with
// its default seed gives 3499211612 first and 4123659995 as its 10000th word): every C++ library must give
// these, so a seed plays the same game on every platform.
TEST(RandomTest, DrawsArePinnedForASeed) {
    std::mt19937 standard;
    EXPECT_EQ(standard(), 3499211612u);
    standard.discard(9998);
    EXPECT_EQ(standard(), 4123659995u);

    struct Range {
        int a, b;
        std::vector<int> values;
    };
    const Range ranges[] = {
        {0, 5, {1, 5, 0, 2, 1, 1, 5, 5}},  // seed 1
        {4, 255, {247, 80, 101, 222}},     // seed 7 from here on
        // A span of 3 · 2^30 rejects every word at or above it: the third word, 3349725721, is drawn again.
        {-2147483647 - 1, (1 << 30) - 1, {-1819742033, -1171069756, -777508362, -264530365}},
        {-2147483647 - 1, 2147483647, {-1819742033, -1171069756}},
    };
    for (const Range& r : ranges) {
        std::mt19937 generator(r.a == 0 ? 1 : 7);
        std::vector<int> got;
        for (std::size_t i = 0; i < r.values.size(); ++i) got.push_back(uniformInt(generator, r.a, r.b));
        EXPECT_EQ(got, r.values) << r.a << ".." << r.b;
    }

    seedRandom(7);
    for (int expected : {247, 80, 101, 222}) EXPECT_EQ(randomInt(4, 255), expected);
    EXPECT_EQ(randomInt(-3, 1000000), 945752);
    EXPECT_EQ(randomInt(-3, 1000000), 418540);
    EXPECT_EQ(randomReal(-1.0, 1.0), 0.44693035566188244);
    EXPECT_EQ(randomReal(-1.0, 1.0), 0.9559790239932053);
    EXPECT_EQ(randomReal(-1.0, 1.0), 0.07699174082086735);
    EXPECT_EQ(randomReal(0.0, 320.0), 160.35854837118012);
    EXPECT_EQ(randomInt(9, 3), 9);  // an empty range gives its first end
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
