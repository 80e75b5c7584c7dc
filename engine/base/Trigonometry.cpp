#include "engine/base/Trigonometry.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

namespace {

// π/2 in three parts: the first two have 33 significant bits, so k · part is exact for |k| < 2^20 and the
// reduction loses nothing to cancellation near a multiple of π/2.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPiHigh = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLow = 0x1.1a62633145c07p-54;
constexpr double kLargestReduced = 0x1p20 * kHalfPi1;
constexpr double kTwoPi = 0x1.921fb54442d18p+2;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Taylor coefficients (−1)^n / (2n + 1)! and (−1)^n / (2n)!: on |r| ≤ π/4 the first dropped terms are
// below 2^−62 of the result.
constexpr double kSine[] = {-0.16666666666666666,   0.008333333333333333,   -0.0001984126984126984,
                            2.7557319223985893e-06, -2.505210838544172e-08, 1.6059043836821613e-10,
                            -7.647163731819816e-13, 2.8114572543455206e-15};
constexpr double kCosine[] = {-0.5,
                              0.041666666666666664,
                              -0.001388888888888889,
                              2.48015873015873e-05,
                              -2.755731922398589e-07,
                              2.08767569878681e-09,
                              -1.1470745597729725e-11,
                              4.779477332387385e-14,
                              -1.5619206968586225e-16};
// asin z = z + z³ · Σ c_n z^(2n−2), c_n = (2n)! / (4^n (n!)² (2n + 1)); for |z| ≤ 1/2 the terms past
// these are below 2^−58 of the result.
constexpr double kArcSine[] = {0.16666666666666666,   0.075,
                               0.044642857142857144,  0.030381944444444444,
                               0.022372159090909092,  0.017352764423076924,
                               0.01396484375,         0.011551800896139705,
                               0.009761609529194078,  0.008390335809616815,
                               0.0073125258735988454, 0.006447210311889649,
                               0.005740037670841924,  0.005153309682319905,
                               0.004660143486915096,  0.004240907093679363,
                               0.003880964558837669,  0.0035692053938259347,
                               0.003297059503473485,  0.0030578216492580306,
                               0.002846178401108942,  0.00265787063820729,
                               0.0024894486782468836, 0.002338091892111975,
                               0.0022014739737101384, 0.0020776610325181676};

template <std::size_t N>
double horner(const double (&c)[N], double t) {
    double sum = c[N - 1];
    for (std::size_t i = N - 1; i-- > 0;) sum = c[i] + t * sum;
    return sum;
}

double sineNear(double r) {
    const double t = r * r;
    return r + r * (t * horner(kSine, t));
}

double cosineNear(double r) {
    const double t = r * r;
    return 1.0 + t * horner(kCosine, t);
}

double arcSineNear(double z) {
    const double t = z * z;
    return z + z * (t * horner(kArcSine, t));
}

// x = r + quadrant · π/2 with |r| ≤ π/4 (a hair more at the rounding edge).
double reduce(double x, int& quadrant) {
    // fmod is exact, so even this coarse path agrees everywhere.
    if (std::fabs(x) > kLargestReduced) x = std::fmod(x, kTwoPi);
    const double k = std::floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<std::int64_t>(k) & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

}  // namespace

double sine(double x) {
    if (!std::isfinite(x)) return kNaN;
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    switch (quadrant) {
        case 0:
            return sineNear(r);
        case 1:
            return cosineNear(r);
        case 2:
            return -sineNear(r);
        default:
            return -cosineNear(r);
    }
}

double cosine(double x) {
    if (!std::isfinite(x)) return kNaN;
    int quadrant = 0;
    const double r = reduce(x, quadrant);
    switch (quadrant) {
        case 0:
            return cosineNear(r);
        case 1:
            return -sineNear(r);
        case 2:
            return -cosineNear(r);
        default:
            return sineNear(r);
    }
}

double arcCosine(double x) {
    if (!(std::fabs(x) <= 1.0)) return kNaN;
    if (std::fabs(x) <= 0.5) return kHalfPiHigh - (arcSineNear(x) - kHalfPiLow);
    // acos x = 2 asin √((1 − x) / 2); 1 − |x| is exact here.
    const double half = 2.0 * arcSineNear(std::sqrt((1.0 - std::fabs(x)) * 0.5));
    return x > 0.0 ? half : (2.0 * kHalfPiHigh - half) + 2.0 * kHalfPiLow;
}

}  // namespace engine
