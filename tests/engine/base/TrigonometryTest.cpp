// The engine's own sine, cosine and arc cosine: close to the C library's, and the same bits everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/base/Trigonometry.h"

namespace engine {
namespace {

// Distance from a float result to the exact value (taken from libm in double), in ulps of float there.
double floatUlps(float got, double exact) {
    const float near = static_cast<float>(exact);
    const double ulp =
        std::nextafter(std::fabs(near), std::numeric_limits<float>::infinity()) - std::fabs(near);
    return std::fabs(static_cast<double>(got) - exact) / ulp;
}

struct Sweep {
    const char* name;
    float (*ours)(float);
    double (*exact)(double);
    float from, to;
};

float sineF(float x) {
    return sine(x);
}
float cosineF(float x) {
    return cosine(x);
}
float arcCosineF(float x) {
    return arcCosine(x);
}
double libSine(double x) {
    return std::sin(x);
}
double libCosine(double x) {
    return std::cos(x);
}
double libArcCosine(double x) {
    return std::acos(x);
}

const Sweep kSweeps[] = {
    {"sine", sineF, libSine, -20.0f, 20.0f},
    {"cosine", cosineF, libCosine, -20.0f, 20.0f},
    {"arc cosine", arcCosineF, libArcCosine, -1.0f, 1.0f},
};

TEST(TrigonometryTest, FloatResultsStayWithinOneUlpOfTheExactValue) {
    for (const Sweep& s : kSweeps) {
        double worst = 0.0;
        constexpr int kSteps = 400000;
        for (int i = 0; i <= kSteps; ++i) {
            const float x = s.from + (s.to - s.from) * static_cast<float>(i) / kSteps;
            worst = std::max(worst, floatUlps(s.ours(x), s.exact(static_cast<double>(x))));
        }
        EXPECT_LT(worst, 0.51) << s.name;
    }
    // Near the ends of acos the argument's last bits matter most.
    float x = 1.0f;
    for (int i = 0; i < 20000; ++i, x = std::nextafter(x, 0.0f)) {
        ASSERT_LT(floatUlps(arcCosine(x), std::acos(static_cast<double>(x))), 0.51) << x;
        ASSERT_LT(floatUlps(arcCosine(-x), std::acos(-static_cast<double>(x))), 0.51) << -x;
    }
}

TEST(TrigonometryTest, DoubleResultsStayNearTheExactValue) {
    // long double libm as the judge of double results.
    double worst = 0.0;
    for (int i = 0; i <= 200000; ++i) {
        const double x = -7.0 + 14.0 * i / 200000.0;
        for (auto [got, exact] :
             {std::pair{sine(x), std::sin(static_cast<long double>(x))},
              std::pair{cosine(x), std::cos(static_cast<long double>(x))},
              std::pair{arcCosine(x / 7.0), std::acos(static_cast<long double>(x / 7.0))}}) {
            const double ulp = std::nextafter(std::fabs(got), 1e300) - std::fabs(got);
            worst = std::max(worst, static_cast<double>(std::fabs(got - exact) / ulp));
        }
    }
    EXPECT_LT(worst, 1.5);
}

TEST(TrigonometryTest, ExactPointsAndOutsideTheDomain) {
    EXPECT_EQ(sine(0.0), 0.0);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(arcCosine(1.0), 0.0);
    EXPECT_EQ(arcCosine(-1.0f), 3.14159274f);  // π as a float
    EXPECT_EQ(arcCosine(0.0f), 1.57079637f);
    EXPECT_EQ(cosine(3.14159274f), -1.0f);
    for (double bad : {1.0000001, -1.5, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_TRUE(std::isnan(arcCosine(bad))) << bad;
    for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_TRUE(std::isnan(sine(bad)));
        EXPECT_TRUE(std::isnan(cosine(-bad)));
    }
    // Far arguments are coarse but still periodic and bounded.
    EXPECT_LE(std::fabs(sine(1e9)), 1.0);
    EXPECT_NEAR(sine(1e6), std::sin(1e6), 1e-9);
}

// FNV-1a over the bits of every result of a sweep: the value a build on any C library must give.
std::uint64_t sweepDigest() {
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    };
    for (int i = 0; i < 100000; ++i) {
        const float a = 6.2831855f * static_cast<float>(i) / 100000.0f;
        mix(sine(a));
        mix(cosine(a));
        mix(arcCosine(static_cast<float>(i) / 50000.0f - 1.0f));
    }
    return h;
}

TEST(TrigonometryTest, GivesTheSameBitsOnEveryPlatform) {
    // Seen alike from glibc's and emscripten's builds; a new value means every seeded game moves.
    EXPECT_EQ(sweepDigest(), 0x8e492b54bd6eba2eull) << std::hex << sweepDigest();
}

}  // namespace
}  // namespace engine
