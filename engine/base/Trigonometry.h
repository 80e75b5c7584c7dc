// Sine, cosine and arc cosine that give the same bits with every C library: play moves by them, and a
// seed must play the same game on every platform. Built from +, −, ×, ÷ and square roots alone, which
// IEEE 754 rounds exactly, so no libm's own last-bit choices reach the game.
#pragma once

namespace engine {

/** Sine of x radians, within about 1 ulp of double for |x| < 1.6e6; beyond, the same everywhere. */
double sine(double x);
/** Cosine of x radians, as accurate as sine. */
double cosine(double x);
/** Arc cosine in [0, π]; NaN outside [−1, 1]. */
double arcCosine(double x);

/** The double results rounded once to float: within half an ulp of float and a hair. */
inline float sine(float x) {
    return static_cast<float>(sine(static_cast<double>(x)));
}
inline float cosine(float x) {
    return static_cast<float>(cosine(static_cast<double>(x)));
}
inline float arcCosine(float x) {
    return static_cast<float>(arcCosine(static_cast<double>(x)));
}

}  // namespace engine
