// Writes JSON text with every floating-point number in its shortest round-trip form.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine::automation {

/** The value as indented JSON text (two spaces a level; arrays of plain values stay on one line).
    Unlike nlohmann's dump(), whose floating-point output is not always the shortest, a number stored by
    jsonFloat comes out exactly as the float's shortest text (0.09078431, never 0.09078430999999999). */
std::string writeJson(const nlohmann::ordered_json& value);

}  // namespace engine::automation
