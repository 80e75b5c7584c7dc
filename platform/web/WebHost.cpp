/*
 * Passes known host calls on to JavaScript. A call is checked against the host methods, recorded,
 * ranked if it carries a leaderboard score, and turned into a JSON array, which the JavaScript
 * side parses and spreads as arguments to the page's method. A page without a host object or
 * without that method is skipped silently; recording and ranking have happened by then.
 */
#include "platform/web/WebHost.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "platform/HostCallRecord.h"
#include "platform/HostMethods.h"

namespace {

// clang-format off
EM_JS(void, zanticHostCall, (const char* name, const char* argumentsJson), {
    const method = UTF8ToString(name);
    const args = JSON.parse(UTF8ToString(argumentsJson));
    const host = Module.zanticHost;
    if (!host || typeof host[method] !== "function") return;
    try {
        host[method].apply(host, args);
    } catch (e) {
        console.error("zantic: the page's host failed in " + method + ": " + e);
    }
});
// clang-format on

}  // namespace

WebHost::WebHost(const std::string& dataDir, bool keepsScoresInMemory)
    : _leaderboard(dataDir + kLeaderboardFile) {
    _leaderboard.setKeepsChangesInMemory(keepsScoresInMemory);
}

bool WebHost::hasStaticMethod(const std::string& className, const std::string& name,
                              const std::string& signature) {
    return isHostMethod(className, name, signature);
}

void WebHost::callStaticVoidMethod(const std::string& className, const std::string& name,
                                   const std::string& signature, const std::vector<NativeArgument>& args) {
    if (!hasStaticMethod(className, name, signature)) return;
    HostCallRecord::getInstance().record(name, signature, args);
    // Ranked before the page is called, so a host that reads the board during the call finds the
    // new score.
    if (name == "updateTopScoreLeaderboard" && !args.empty()) {
        if (const int* score = std::get_if<int>(&args[0])) _leaderboard.report(*score);
    }
    nlohmann::json values = nlohmann::json::array();
    for (const NativeArgument& argument : args) {
        if (const std::string* text = std::get_if<std::string>(&argument)) {
            values.push_back(*text);
        } else {
            values.push_back(std::get<int>(argument));
        }
    }
    // The temporary JSON string lives until this synchronous call returns, and the JavaScript side
    // copies it before use.
    zanticHostCall(name.c_str(), values.dump().c_str());
}
