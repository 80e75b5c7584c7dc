// JSON numbers for the state dump: a float is written with the shortest decimal that reads back as it.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"

namespace engine::automation {

/** The float as a JSON number that writeJson prints with the float's shortest round-trip decimal
    (1.5707964, not 1.5707963705062866); a whole value below 10^15 is an integer (160, not 160.0); NaN and
    infinities are null. */
nlohmann::ordered_json jsonFloat(float value);
/** [x, y] of a point, each through jsonFloat. */
nlohmann::ordered_json jsonPair(const Vec2& point);
/** [width, height] of a size, each through jsonFloat. */
nlohmann::ordered_json jsonPair(const Size& size);

}  // namespace engine::automation
