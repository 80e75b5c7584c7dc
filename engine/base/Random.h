// The process-wide 32-bit Mersenne Twister behind the game's draws, and the separate effects generator.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

/** Seeds the game generator and the particle-effects generator from one seed. */
void seedRandom(std::uint32_t seed);
/** The seed last given to seedRandom. */
std::uint32_t getRandomSeed();

/** The game's generator: rows, colours, angles, places of effects. */
std::mt19937& gameRandomEngine();
/** Particle systems draw from this one, so visual effects never change the game's draws. */
std::mt19937& effectsRandomEngine();

// The standard distributions differ between C++ libraries, so a seed would play another game on another
// platform; these draw from the generator's raw 32-bit words, whose sequence the standard fixes.
/** Uniform integer in [a, b] by rejection sampling (a when b < a). */
int uniformInt(std::mt19937& generator, int a, int b);
/** Uniform real in [a, b) from a 53-bit fraction of two words. */
double uniformReal(std::mt19937& generator, double a, double b);

/** Source of the game's random draws; tests replace it with a scripted double. */
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    /** Uniform integer in the closed range [a, b]. */
    virtual int nextInt(int a, int b) = 0;
    /** Uniform real between a and b. */
    virtual double nextReal(double a, double b) = 0;
};

/** Installs a source for randomInt/randomReal (null restores the Mersenne Twister). */
void setRandomSource(RandomSource* source);

/** Uniform integer in [a, b], both ends included. */
int randomInt(int a, int b);
/** Uniform real in [a, b). */
double randomReal(double a, double b);

}  // namespace engine
