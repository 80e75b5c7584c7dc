// Floating-point text conversions with the grammar and output of std::to_chars / std::from_chars, for
// every platform: not every C++ library has those overloads, and the state dump must print the same
// digits everywhere.
#pragma once

#include <charconv>
#include <system_error>

namespace engine {

/** The shortest text that reads back as `value`, fixed or scientific, whichever is shorter (fixed on a
    tie), as std::to_chars(first, last, value) writes it: "0.1", "1e+22", "-0", "inf", "nan". */
std::to_chars_result toChars(char* first, char* last, double value);
std::to_chars_result toChars(char* first, char* last, float value);

/** Reads a number as std::from_chars does: an optional '-', no '+', no leading blanks; "inf",
    "infinity" and "nan" in any case; the exponent as `format` allows (general: optional, fixed: none,
    scientific: required; hex is not supported). The nearest value, or result_out_of_range, leaving
    `value` unchanged, when the text's value is too large or too small but not zero. */
std::from_chars_result fromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result fromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);

}  // namespace engine
