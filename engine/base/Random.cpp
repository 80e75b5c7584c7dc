/*
 * Two generators are built on first use from the current seed and reseeded together, yet advance
 * separately. The game's draws go to the installed source if there is one, otherwise to the game
 * generator. The source is not owned and must stay alive while installed.
 */
#include "engine/base/Random.h"

#include <cmath>

namespace engine {

namespace {
std::uint32_t currentSeed = 5489u;
RandomSource* installedSource = nullptr;
}  // namespace

std::mt19937& gameRandomEngine() {
    static std::mt19937 engine(currentSeed);
    return engine;
}

std::mt19937& effectsRandomEngine() {
    static std::mt19937 engine(currentSeed);
    return engine;
}

int uniformInt(std::mt19937& generator, int a, int b) {
    if (b <= a) return a;
    constexpr std::uint64_t kWords = std::uint64_t{1} << 32;
    // Widening before the subtraction prevents overflow: the full int range gives a span of 2^32.
    const std::uint64_t span = static_cast<std::uint64_t>(std::int64_t{b} - a) + 1;  // at most 2^32
    // Words from the last whole multiple of span up would favour the low results: draw again.
    const std::uint64_t limit = kWords - kWords % span;
    // For a span of 6 the limit is 4294967292, so only the top four words are drawn again.
    std::uint64_t word = generator();
    while (word >= limit) word = generator();
    return static_cast<int>(a + static_cast<std::int64_t>(word % span));
}

double uniformReal(std::mt19937& generator, double a, double b) {
    // The 27 bits kept here and the 26 below make 53; separate statements fix which word is drawn
    // first.
    const std::uint64_t high = generator() >> 5;
    const std::uint64_t low = generator() >> 6;
    const double unit = static_cast<double>(high << 26 | low) * 0x1p-53;
    const double r = a + (b - a) * unit;
    // Rounding can carry the sum up to b itself.
    return b > a && r >= b ? std::nextafter(b, a) : r;
}

void seedRandom(std::uint32_t seed) {
    currentSeed = seed;
    gameRandomEngine().seed(seed);
    effectsRandomEngine().seed(seed);
}

std::uint32_t getRandomSeed() {
    return currentSeed;
}

void setRandomSource(RandomSource* source) {
    installedSource = source;
}

int randomInt(int a, int b) {
    if (installedSource) return installedSource->nextInt(a, b);
    return uniformInt(gameRandomEngine(), a, b);
}

double randomReal(double a, double b) {
    if (installedSource) return installedSource->nextReal(a, b);
    return uniformReal(gameRandomEngine(), a, b);
}

}  // namespace engine
