// The saved game's bricks file: where it lives, and how one brick is written to it and read back.
#include "persistence/SavedGame.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"
#include "engine/services/KeptCopies.h"
#include "engine/services/SettingsStore.h"
#include "playfield/Monster.h"

namespace {

std::string keyFor(const char* field, int index) {
    return field + std::to_string(index);
}

std::string formatted(const char* format, double value) {
    // Large coordinates need more room than a fixed buffer would give.
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The text of an entry without surrounding blanks, or nothing when the entry is absent.
std::optional<std::string_view> entryText(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return std::nullopt;
    std::string_view text = it->second;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::string_view();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The whole text must be the number: "12abc" is as unreadable as "abc".
template <class T>
std::optional<T> parseNumber(const engine::ValueMap& map, const std::string& key) {
    std::optional<std::string_view> text = entryText(map, key);
    if (!text || text->empty()) return std::nullopt;
    T value{};
    const char* end = text->data() + text->size();
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = engine::fromChars(text->data(), end, value);
    } else {
        result = std::from_chars(text->data(), end, value);
    }
    auto [ptr, error] = result;
    if (error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<float> parseCoordinate(const engine::ValueMap& map, const std::string& key) {
    std::optional<float> value = parseNumber<float>(map, key);
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace

std::string SavedGame::getFilePath() {
    return engine::FileUtils::getInstance().getWritablePath() + kFileName;
}

engine::ValueMap SavedGame::readFile() {
    const std::string path = getFilePath();
    engine::PlistReadReport report;
    engine::ValueMap entries = engine::FileUtils::getInstance().getValueMapFromFile(path, &report);
    if (!report.isDamaged && report.inexact.empty()) return entries;
    if (engine::SettingsStore::getInstance().getKeepsChangesInMemory()) return {};
    std::string aside;
    if (engine::KeptCopies::moveAside(path, kCorruptSuffix, aside)) {
        engine::logError("the saved game %s cannot be read%s; it is kept as %s", path.c_str(),
                         report.isDamaged ? "" : " as written", aside.c_str());
    } else if (errno != ENOENT) {
        engine::logError("the saved game %s cannot be read and cannot be set aside: %s", path.c_str(),
                         std::strerror(errno));
    }
    return {};
}

void SavedGame::writeBrick(engine::ValueMap& map, int index, const Brick& brick) {
    map[keyFor("posx", index)] = formatted("%f", brick.x);
    map[keyFor("posy", index)] = formatted("%.7f", brick.y);
    map[keyFor("poshp", index)] = std::to_string(brick.hp);
    map[keyFor("poshpmax", index)] = std::to_string(brick.hpMax);
    map[keyFor("bricktype", index)] = std::to_string(brick.type);
}

std::optional<SavedGame::Brick> SavedGame::readBrick(const engine::ValueMap& map, int index) {
    const std::optional<float> x = parseCoordinate(map, keyFor("posx", index));
    const std::optional<float> y = parseCoordinate(map, keyFor("posy", index));
    const std::optional<int> hp = parseNumber<int>(map, keyFor("poshp", index));
    const std::optional<int> hpMax = parseNumber<int>(map, keyFor("poshpmax", index));
    const std::optional<int> type = parseNumber<int>(map, keyFor("bricktype", index));
    if (!x || !y || !hp || !hpMax || !type) return std::nullopt;
    // Any other value would be drawn as a square but match no case of the collision pass.
    if (*type != BRICK_TYPE_SQUARE && *type != BRICK_TYPE_CIRCLE && *type != BRICK_TYPE_BONUS_BALL)
        return std::nullopt;
    return Brick{*x, *y, *hp, *hpMax, *type};
}

engine::Color3B SavedGame::brickColor(int hp, int hpMax) {
    if (hpMax <= 0) return engine::Color3B(255, 0, 0);
    float g = (1.0f - static_cast<float>(hp) / static_cast<float>(hpMax)) * 255.0f;
    // More hit points than the maximum, or fewer than none, would leave the byte range.
    if (g < 0.0f) g = 0.0f;
    if (g > 255.0f) g = 255.0f;
    return engine::Color3B(255, static_cast<std::uint8_t>(g), 0);
}
