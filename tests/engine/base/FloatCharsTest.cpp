// The replacement is held to fixed texts everywhere and, where the C++ library has the floating-point
// overloads, to std::to_chars / std::from_chars themselves over many random values.
#include "engine/base/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// std::bit_cast, which not every C++ library has yet.
template <class To, class From>
To bitCast(From from) {
    // With unequal sizes the memcpy below would read past `from` or copy only part of it, so such
    // a use must not compile.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    // Copying the bytes is defined behaviour, where reading through a cast pointer would break the
    // aliasing rules.
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// Builds the string from the returned end pointer, so the buffer needs no terminator. Shortest
// notation keeps a double far below 64 characters, so an error here is a failure in itself.
template <class T>
std::string print(T value) {
    char text[64];
    const auto result = engine::toChars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc());
    return std::string(text, result.ptr);
}

// Outcome of one parse. `used` counts the characters read from the start, so a table can state it
// as a plain number instead of a pointer into the text.
struct ParseResult {
    double value;
    std::errc ec;
    std::size_t used;
};

ParseResult parse(const std::string& text, std::chars_format format = std::chars_format::general) {
    // A value none of the successful cases expects: if it is still there after a failed parse, the
    // output was left untouched.
    double value = -1.0;
    const auto result = engine::fromChars(text.data(), text.data() + text.size(), value, format);
    return {value, result.ec, static_cast<std::size_t>(result.ptr - text.data())};
}

// Fixed notation wins when it is no longer than the scientific one. 0.001 and 1e-03 both take five
// characters, so the fixed form is printed; 1.25e-5 would take nine characters as 0.0000125, so
// the eight of 1.25e-05 win. The literal 9007199254740993.0 is 2^53 + 1, which no double holds, so
// it is already 9007199254740992 before it is printed.
TEST(FloatCharsTest, PrintsTheShortestTextInTheShorterNotation) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {0.1 + 0.2, "0.30000000000000004"},
        {-1.5, "-1.5"},
        {123456.0, "123456"},
        {1e15, "1e+15"},
        {1e22, "1e+22"},
        {1e100, "1e+100"},
        {1e-7, "1e-07"},
        {0.001, "0.001"},
        {1.25e-5, "1.25e-05"},
        {12345.678, "12345.678"},
        {std::ldexp(1.0, 60), "1152921504606846976"},  // whole: exact digits, not zeros
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(print(c.value), c.text) << c.text;

    // Floats need only enough digits to tell them from neighbouring floats. Widened to double
    // first, 0.1f would print as 0.10000000149011612.
    EXPECT_EQ(print(1.5707964f), "1.5707964");
    EXPECT_EQ(print(0.1f), "0.1");
    EXPECT_EQ(print(16777216.0f), "16777216");
    EXPECT_EQ(print(1e10f), "1e+10");
    EXPECT_EQ(print(std::numeric_limits<float>::denorm_min()), "1e-45");
    EXPECT_EQ(print(std::numeric_limits<float>::max()), "3.4028235e+38");
}

// 0.125 needs five characters and the buffer has four. Failure is reported by the error code
// together with a pointer to the end of the buffer, as std::to_chars does it.
TEST(FloatCharsTest, RefusesABufferTooSmall) {
    char text[4];
    const auto result = engine::toChars(text, text + sizeof text, 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

// A text that does not match the grammar uses no characters, while one that matches but is out of
// range is used up whole: 1e400 gives 5. A partial match keeps its longest valid start, so
// -infinit reads as -inf and uses 4. A zero mantissa stays zero whatever its exponent, so
// 0e999999999999 is no range error.
TEST(FloatCharsTest, ReadsTheStandardGrammar) {
    const struct {
        const char* text;
        std::chars_format format;
        double value;
        std::errc ec;
        std::size_t used;
    } cases[] = {
        {"1.5", std::chars_format::general, 1.5, std::errc(), 3},
        {"-0.25e2", std::chars_format::general, -25.0, std::errc(), 7},
        {".5", std::chars_format::general, 0.5, std::errc(), 2},
        {"5.", std::chars_format::general, 5.0, std::errc(), 2},
        {"0012", std::chars_format::general, 12.0, std::errc(), 4},
        {"1e", std::chars_format::general, 1.0, std::errc(), 1},  // no exponent digits: 'e' not read
        {"1e+", std::chars_format::general, 1.0, std::errc(), 1},
        {"2E3x", std::chars_format::general, 2000.0, std::errc(), 3},
        {"1.5e3", std::chars_format::fixed, 1.5, std::errc(), 3},  // fixed reads no exponent
        {"1.5", std::chars_format::scientific, -1.0, std::errc::invalid_argument, 0},
        {"1.5e1", std::chars_format::scientific, 15.0, std::errc(), 5},
        {"+1", std::chars_format::general, -1.0, std::errc::invalid_argument, 0},
        {" 1", std::chars_format::general, -1.0, std::errc::invalid_argument, 0},
        {"-", std::chars_format::general, -1.0, std::errc::invalid_argument, 0},
        {".", std::chars_format::general, -1.0, std::errc::invalid_argument, 0},
        {"", std::chars_format::general, -1.0, std::errc::invalid_argument, 0},
        {"1e400", std::chars_format::general, -1.0, std::errc::result_out_of_range, 5},
        {"1e-400", std::chars_format::general, -1.0, std::errc::result_out_of_range, 6},
        {"0e999999999999", std::chars_format::general, 0.0, std::errc(), 14},
        {"INFINITY", std::chars_format::general, std::numeric_limits<double>::infinity(), std::errc(), 8},
        {"-infinit", std::chars_format::general, -std::numeric_limits<double>::infinity(), std::errc(), 4},
        {"1", std::chars_format::hex, -1.0, std::errc::invalid_argument, 0},
    };
    for (const auto& c : cases) {
        const ParseResult result = parse(c.text, c.format);
        EXPECT_EQ(result.ec, c.ec) << c.text;
        EXPECT_EQ(result.used, c.used) << c.text;
        // Exact comparison is meant: correct rounding leaves no tolerance, and the error rows
        // expect the -1.0 that parse() started from.
        EXPECT_EQ(result.value, c.value) << c.text;
    }

    // NaN equals nothing, itself included, so it cannot be a row of the table. The bracketed part
    // belongs to the number, which makes 8 characters and leaves the x.
    const ParseResult nan = parse("nan(123)x");
    EXPECT_TRUE(std::isnan(nan.value));
    EXPECT_EQ(nan.used, 8u);
    // Without the closing bracket only the three letters of nan count.
    EXPECT_EQ(parse("nan(1").used, 3u);
    // -0.0 == 0.0 holds, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(parse("-0").value));
    // Long texts round correctly, not digit by digit.
    EXPECT_EQ(parse("0.1000000000000000055511151231257827021181583404541015625").value, 0.1);
    // 9007199254740993 lies midway between two doubles and alone would round to the even one,
    // 9007199254740992. The last digit, far behind the point, puts the text above the midpoint, so
    // it has to influence the result.
    EXPECT_EQ(parse("9007199254740993.000000000000000000001").value, 9007199254740994.0);
}

TEST(FloatCharsTest, ReadsFloatsRoundedOnceFromTheText) {
    // Through a double first, this one would round twice and come out one unit too high.
    float value = 0;
    const std::string text = "1.00000005960464477539062500001";
    engine::fromChars(text.data(), text.data() + text.size(), value);
    // The text is 1 + 2^-24 plus 1e-29, just above the midpoint between 1 and the next float, so a
    // single rounding goes up. A double cannot hold the tail: it would land on the midpoint
    // itself, from where rounding to even gives 1.
    EXPECT_EQ(value, std::nextafter(1.0f, 2.0f));
}

// Random bit patterns spread the values over all exponents, subnormals included, and the fixed
// seed makes a failure repeatable.
TEST(FloatCharsTest, EveryPrintedValueReadsBack) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 5000; ++i) {
        const double value = bitCast<double>(random());
        // NaN would fail the equality below. Skipping here also skips the float half of this pass.
        if (!std::isfinite(value)) continue;
        const std::string text = print(value);
        EXPECT_EQ(parse(text).value, value) << text;
        float single = 0;
        const float expected = bitCast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(expected)) continue;
        const std::string singleText = print(expected);
        engine::fromChars(singleText.data(), singleText.data() + singleText.size(), single);
        EXPECT_EQ(single, expected) << singleText;
    }
}

#if defined(__cpp_lib_to_chars)
// Holds one value against the library in both directions: the printed text first, then what each
// side reads back from its own copy. The assertions are fatal but leave only this function, so the
// caller's loop goes on with the next value.
template <class T, class Bits>
void compareWithTheLibrary(T value) {
    char ours[64];
    char theirs[64];
    const auto a = engine::toChars(ours, ours + sizeof ours, value);
    const auto b = std::to_chars(theirs, theirs + sizeof theirs, value);
    ASSERT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
    // Read as fixed, a text such as 1e+22 must stop before the e, so this pass also compares where
    // both readers stop.
    for (const auto format : {std::chars_format::general, std::chars_format::fixed}) {
        T readOurs = 0;
        T readTheirs = 0;
        const auto c = engine::fromChars(ours, a.ptr, readOurs, format);
        const auto d = std::from_chars(theirs, b.ptr, readTheirs, format);
        // The two texts lie in different buffers, so offsets are compared, not pointers.
        ASSERT_EQ(c.ptr - ours, d.ptr - theirs) << theirs;
        ASSERT_EQ(c.ec, d.ec) << theirs;
        // Comparing bits tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(bitCast<Bits>(readOurs), bitCast<Bits>(readTheirs)) << theirs;
    }
}
#endif

TEST(FloatCharsTest, MatchesTheCppLibrary) {
#if defined(__cpp_lib_to_chars)
    std::mt19937_64 random(1);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    // The division by 3 below is done in integers, so the powers of ten run from -10 to 10.
    // Truncation towards zero makes 0 the commonest, as it comes from -2 to 2.
    std::uniform_int_distribution<int> power(-30, 30);
    for (int i = 0; i < 25000; ++i) {
        const double anyDouble = bitCast<double>(random());
        if (std::isfinite(anyDouble)) compareWithTheLibrary<double, std::uint64_t>(anyDouble);
        const float anyFloat = bitCast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(anyFloat)) compareWithTheLibrary<float, std::uint32_t>(anyFloat);
        // Values of the sizes the game prints: coordinates, angles, times.
        const double everyday = unit(random) * std::pow(10.0, power(random) / 3);
        compareWithTheLibrary<double, std::uint64_t>(everyday);
        compareWithTheLibrary<float, std::uint32_t>(static_cast<float>(everyday));
    }
    // 2^-1074 is the smallest subnormal double and 2^1023 the largest power of two that is finite.
    // The neighbour towards zero is checked too; for the first exponent that is 0.
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double two = std::ldexp(1.0, exponent);  // the lopsided intervals
        compareWithTheLibrary<double, std::uint64_t>(two);
        compareWithTheLibrary<double, std::uint64_t>(std::nextafter(two, 0.0));
    }
    // The same walk for float, from its smallest subnormal, 2^-149, to 2^127.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        compareWithTheLibrary<float, std::uint32_t>(std::ldexp(1.0f, exponent));
    }
    // Texts around the limits of both types. 7e-46 is an ordinary double but just under half the
    // smallest float, and 3.4028236e38 lies just beyond the point where a float still rounds to
    // its maximum.
    const char* texts[] = {"1e400", "1e-400", "2e-320", "1e-45", "7e-46", "3.5e38", "3.4028236e38", "-0.0"};
    for (const char* text : texts) {
        const char* end = text + std::char_traits<char>::length(text);
        double ours = -1;
        double theirs = -1;
        const auto a = engine::fromChars(text, end, ours);
        const auto b = std::from_chars(text, end, theirs);
        EXPECT_EQ(a.ec, b.ec) << text;
        EXPECT_EQ(bitCast<std::uint64_t>(ours), bitCast<std::uint64_t>(theirs)) << text;
        // The same text is read again directly as float, since the error code depends on the
        // target type: 3.5e38 fits a double but no float.
        float oursSingle = -1;
        float theirsSingle = -1;
        const auto c = engine::fromChars(text, end, oursSingle);
        const auto d = std::from_chars(text, end, theirsSingle);
        EXPECT_EQ(c.ec, d.ec) << text;
        EXPECT_EQ(bitCast<std::uint32_t>(oursSingle), bitCast<std::uint32_t>(theirsSingle)) << text;
    }
#else
    GTEST_SKIP() << "this C++ library has no floating-point std::to_chars to compare with";
#endif
}

}  // namespace
