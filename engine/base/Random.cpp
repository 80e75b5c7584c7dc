#include "engine/base/Random.h"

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
    std::uniform_int_distribution<int> dist(a, b);
    return dist(gameRandomEngine());
}

double randomReal(double a, double b) {
    if (installedSource) return installedSource->nextReal(a, b);
    std::uniform_real_distribution<double> dist(a, b);
    return dist(gameRandomEngine());
}

}  // namespace engine
