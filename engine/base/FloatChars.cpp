// The shortest digits are found by asking the C library for the correctly rounded value at 1, 2, 3 …
// significant digits and keeping the first that reads back as the value, or the decimal one unit beyond
// it on the other side of the value: near a power of two the interval that reads back is lopsided, so the
// nearest candidate can miss while the other still lands. Reading goes through strtod on a text of
// digits and an exponent only, so the locale's decimal point never matters.
#include "engine/base/FloatChars.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace engine {

namespace {

// value = digits[0].digits[1…] × 10^exponent, no trailing zero in digits.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

template <class T>
T readText(const char* text) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The decimal mantissa × 10^scale, read as T.
template <class T>
T readDecimal(std::uint64_t mantissa, int scale) {
    char text[48];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(mantissa), scale);
    return readText<T>(text);
}

Decimal toDecimal(std::uint64_t mantissa, int scale) {
    Decimal decimal;
    decimal.count = std::snprintf(decimal.digits, sizeof decimal.digits, "%llu",
                                  static_cast<unsigned long long>(mantissa));
    decimal.exponent = scale + decimal.count - 1;
    while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') --decimal.count;
    return decimal;
}

// The shortest decimal that reads back as the finite, positive `value`; the nearest of those if several.
template <class T>
Decimal shortest(T value) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    for (int precision = 1;; ++precision) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
        std::uint64_t mantissa = 0;
        const char* p = text;
        for (; *p != 'e'; ++p) {
            if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        }
        const int scale = std::atoi(p + 1) - (precision - 1);
        if (precision == kMaxDigits || readDecimal<T>(mantissa, scale) == value) {
            return toDecimal(mantissa, scale);
        }
        if (readDecimal<T>(mantissa + 1, scale) == value) return toDecimal(mantissa + 1, scale);
        if (readDecimal<T>(mantissa - 1, scale) == value) return toDecimal(mantissa - 1, scale);
    }
}

std::to_chars_result put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result writeShortest(char* first, char* last, T value) {
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return put(first, last, text + "nan");
    if (std::isinf(value)) return put(first, last, text + "inf");
    const T magnitude = std::fabs(value);
    if (magnitude == 0) return put(first, last, text + "0");

    const Decimal decimal = shortest(magnitude);
    const std::string digits(decimal.digits, static_cast<std::size_t>(decimal.count));
    const int exponent = decimal.exponent;

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific += "." + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exponentText;

    std::string fixed;
    if (exponent >= decimal.count - 1) {
        // A whole number: its exact digits, as printf's %.0f writes them, not the shortest padded with zeros.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        fixed = whole;
    } else if (exponent >= 0) {
        const auto point = static_cast<std::size_t>(exponent) + 1;
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    // The length the shortest fixed form has; a whole number's exact digits are as many.
    const std::size_t fixedLength =
        exponent >= decimal.count - 1 ? static_cast<std::size_t>(exponent) + 1 : fixed.size();
    return put(first, last, text + (fixedLength <= scientific.size() ? fixed : scientific));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isNanChar(char c) {
    const char lower = static_cast<char>(c | 0x20);
    return isDigit(c) || (lower >= 'a' && lower <= 'z') || c == '_';
}

bool startsWithWord(const char* p, const char* last, const char* word) {
    for (; *word != '\0'; ++p, ++word) {
        if (p == last || (*p | 0x20) != *word) return false;
    }
    return true;
}

// "inf", "infinity", "nan", "nan(chars)"; nullptr when the text is none of them.
template <class T>
const char* readSpecial(const char* p, const char* last, bool negative, T& value) {
    if (startsWithWord(p, last, "inf")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return startsWithWord(p, last, "infinity") ? p + 8 : p + 3;
    }
    if (!startsWithWord(p, last, "nan")) return nullptr;
    value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
    p += 3;
    if (p != last && *p == '(') {
        const char* q = p + 1;
        while (q != last && isNanChar(*q)) ++q;
        if (q != last && *q == ')') return q + 1;
    }
    return p;
}

template <class T>
std::from_chars_result readNumber(const char* first, const char* last, T& value, std::chars_format format) {
    const std::from_chars_result invalid{first, std::errc::invalid_argument};
    if (format == std::chars_format::hex) return invalid;
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (const char* end = readSpecial(p, last, negative, value)) return {end, std::errc()};

    std::string mantissa;  // significant digits, without leading zeros
    long long scale = 0;
    bool anyDigit = false;
    for (; p != last && isDigit(*p); ++p) {
        anyDigit = true;
        if (!mantissa.empty() || *p != '0') mantissa += *p;
    }
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && isDigit(*p); ++p) {
            anyDigit = true;
            --scale;
            if (!mantissa.empty() || *p != '0') mantissa += *p;
        }
    }
    if (!anyDigit) return invalid;

    const bool mayHaveExponent = format != std::chars_format::fixed;
    const bool needsExponent = format == std::chars_format::scientific;
    bool hasExponent = false;
    if (mayHaveExponent && p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool negativeExponent = q != last && *q == '-';
        if (q != last && (*q == '-' || *q == '+')) ++q;
        if (q != last && isDigit(*q)) {
            long long exponent = 0;
            for (; q != last && isDigit(*q); ++q) {
                // Far beyond any float's range: the value is zero or infinite either way.
                if (exponent < 100'000'000) exponent = exponent * 10 + (*q - '0');
            }
            scale += negativeExponent ? -exponent : exponent;
            hasExponent = true;
            p = q;
        }
    }
    if (needsExponent && !hasExponent) return invalid;

    if (mantissa.empty()) {
        value = negative ? -T(0) : T(0);
        return {p, std::errc()};
    }
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
        ++scale;
    }
    if (scale > 100'000'000) scale = 100'000'000;
    if (scale < -100'000'000) scale = -100'000'000;
    const T magnitude = readText<T>((mantissa + "e" + std::to_string(scale)).c_str());
    if (std::isinf(magnitude) || magnitude == 0) return {p, std::errc::result_out_of_range};
    value = negative ? -magnitude : magnitude;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, double value) {
    return writeShortest(first, last, value);
}

std::to_chars_result toChars(char* first, char* last, float value) {
    return writeShortest(first, last, value);
}

std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) {
    return readNumber(first, last, value, format);
}

std::from_chars_result fromChars(const char* first, const char* last, float& value,
                                 std::chars_format format) {
    return readNumber(first, last, value, format);
}

}  // namespace engine
