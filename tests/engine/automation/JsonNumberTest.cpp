// Floats in the dump: the shortest text that reads back as the same float, whole values as integers, and
// the writer that keeps them so.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/automation/JsonNumber.h"
#include "engine/automation/JsonWriter.h"

using engine::automation::jsonFloat;
using engine::automation::writeJson;

namespace {

// The standard library's shortest round-trip form, used as the reference for the writer. to_chars
// adds no terminator, so the length comes from the returned end pointer.
std::string shortestText(float value) {
    char text[48];
    const auto printed = std::to_chars(text, text + sizeof text, value);
    return std::string(text, printed.ptr);
}

TEST(JsonNumber, WritesTheShortestDecimalOfTheFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {1.5707964f, "1.5707964"},
        {32.0f / 15.0f, "2.1333334"},
        {0.09078431f, "0.09078431"},
        {0.1f, "0.1"},
        {-2.25f, "-2.25"},
        {160.0f, "160"},
        {-0.0f, "0"},
        {1.0e-7f, "1e-07"},
        {3.0e38f, "3e+38"},
        {16777216.0f, "16777216"},
        {0.016666668f, "0.016666668"},
    };
    // Whole values lose their decimal point, so 160.0f becomes 160, and negative zero loses its
    // sign. Exponents have at least two digits, as in 1e-07.
    for (const Case& c : cases) EXPECT_EQ(writeJson(jsonFloat(c.value)), c.text) << c.text;
}

TEST(JsonNumber, NonFiniteValuesAreNull) {
    // JSON has no way to write NaN or infinity, so null takes their place.
    EXPECT_TRUE(jsonFloat(std::numeric_limits<float>::quiet_NaN()).is_null());
    EXPECT_TRUE(jsonFloat(std::numeric_limits<float>::infinity()).is_null());
}

TEST(JsonNumber, EveryWrittenFloatReadsBackExactly) {
    // The fixed seed makes each run test the same values, so a failure can be repeated.
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns reach every exponent, from subnormals to the largest floats, which a
        // uniform range of values would hardly do.
        const std::uint32_t word = bits(generator);
        float value;
        std::memcpy(&value, &word, sizeof value);
        // Patterns that happen to be NaN or infinite are written as null and have no number to
        // read back.
        if (!std::isfinite(value)) continue;
        const std::string text = writeJson(jsonFloat(value));
        float back = 0.0f;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        // The reader must consume the whole text. Stopping early would mean that the output is not
        // one plain number.
        ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
        // The comparison treats 0 and -0 as equal, so the dropped sign of negative zero does not
        // fail here.
        ASSERT_EQ(back, value) << text;
        // Also after a trip through a JSON reader, as a test reading a dump takes it.
        ASSERT_EQ(nlohmann::json::parse(text).get<float>(), value) << text;
    }
}

TEST(JsonNumber, GameSizedValuesPrintAsTheFloatsShortestText) {
    std::mt19937 generator(11);
    // The random number is the exponent, so sizes from 0.01 to 1,000,000 are spread evenly over
    // the decades instead of crowding at the top. Every second value is negated.
    std::uniform_real_distribution<float> magnitude(-2.0f, 6.0f);
    for (int i = 0; i < 20000; ++i) {
        const float value = std::pow(10.0f, magnitude(generator)) * (i % 2 ? -1.0f : 1.0f);
        ASSERT_EQ(writeJson(jsonFloat(value)), shortestText(value));
    }
}

TEST(JsonWriter, IndentsNestedContainersAndKeepsPlainOnesOnOneLine) {
    // A container is split over lines only when it holds a container that is not empty. So "b"
    // stays on one line despite its empty array, while "e" is split because of {"f": -3}. The keys
    // keep their order b, a, e, g and are not sorted.
    const auto value = nlohmann::ordered_json::parse(
        R"({"b": {"c": "x\"y", "d": [], "n": 0.5}, "a": [1, 2.5, true, null], "e": [{"f": -3}, []], "g": {}})");
    const std::string text = writeJson(value);
    EXPECT_EQ(text,
              "{\n"
              "  \"b\": {\"c\": \"x\\\"y\", \"d\": [], \"n\": 0.5},\n"
              "  \"a\": [1, 2.5, true, null],\n"
              "  \"e\": [\n"
              "    {\"f\": -3},\n"
              "    []\n"
              "  ],\n"
              "  \"g\": {}\n"
              "}");
    EXPECT_EQ(nlohmann::ordered_json::parse(text), value);
}

}  // namespace
