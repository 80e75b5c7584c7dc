// The float is printed with its shortest decimal and the double nearest that text is stored: a double
// tells apart all decimals of up to fifteen digits, so its own shortest text is that same decimal.
#include "engine/automation/JsonNumber.h"

#include <cmath>
#include <cstdint>

#include "engine/base/FloatChars.h"

namespace engine::automation {

namespace {
// Whole floats below this print as integers; above it the JSON writer's exponent form is shorter.
constexpr float kLargestWhole = 1.0e15f;
}  // namespace

nlohmann::ordered_json jsonFloat(float value) {
    if (!std::isfinite(value)) return nullptr;
    if (std::trunc(value) == value && std::fabs(value) < kLargestWhole) {
        return static_cast<std::int64_t>(value);  // -0 becomes 0 as well
    }
    char text[48];
    const auto printed = engine::toChars(text, text + sizeof text, value);
    double nearest = 0.0;
    engine::fromChars(text, printed.ptr, nearest);  // locale-independent, unlike strtod
    return nearest;
}

nlohmann::ordered_json jsonPair(const Vec2& point) {
    return nlohmann::ordered_json::array({jsonFloat(point.x), jsonFloat(point.y)});
}

nlohmann::ordered_json jsonPair(const Size& size) {
    return nlohmann::ordered_json::array({jsonFloat(size.width), jsonFloat(size.height)});
}

}  // namespace engine::automation
