#include "engine/automation/JsonWriter.h"

#include <cmath>

#include "engine/base/FloatChars.h"

namespace engine::automation {

namespace {

using Json = nlohmann::ordered_json;

void writeNumber(double value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[32];
    const auto printed = engine::toChars(text, text + sizeof text, value);  // shortest round-trip
    out.append(text, printed.ptr);
}

// A text that is not valid UTF-8 (a settings key, a folder name in the log) gets U+FFFD for each bad
// byte: the dump must still be written, and nlohmann's default would throw.
std::string dumpScalar(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Scalars, and empty containers, which print as "[]" or "{}".
bool isPlain(const Json& value) {
    return !value.is_structured() || value.empty();
}

bool hasOnlyPlainMembers(const Json& container) {
    for (const Json& element : container) {
        if (!isPlain(element)) return false;
    }
    return true;
}

// Containers of plain values fit on one line, so a dump reads (and diffs) one node or one touch a line.
void write(const Json& value, int depth, std::string& out) {
    if (isPlain(value)) {
        if (value.is_number_float()) {
            writeNumber(value.get<double>(), out);
        } else {
            out += dumpScalar(value);  // strings (escaped), integers, booleans, null, [] and {}
        }
        return;
    }
    const bool isObject = value.is_object();
    const bool oneLine = hasOnlyPlainMembers(value);
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    out += isObject ? '{' : '[';
    bool first = true;
    for (const auto& item : value.items()) {
        if (!first) out += oneLine ? ", " : ",";
        if (!oneLine) out += "\n" + indent;
        first = false;
        if (isObject) {
            out += dumpScalar(Json(item.key()));
            out += ": ";
        }
        write(item.value(), depth + 1, out);
    }
    if (!oneLine) out += "\n" + std::string(static_cast<std::size_t>(depth) * 2, ' ');
    out += isObject ? '}' : ']';
}

}  // namespace

std::string writeJson(const nlohmann::ordered_json& value) {
    std::string out;
    write(value, 0, out);
    return out;
}

}  // namespace engine::automation
