// Any bytes as an input script: parsed, and every command that comes out is one a script can hold.
// fuzz runs: 200000
#include <cmath>

#include "engine/automation/Script.h"
#include "fuzz/FuzzSupport.h"
#include "platform/desktop/RewardAds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::automation::Script script;
    std::string error;
    if (!engine::automation::Script::parse(text, "fuzz.txt", script, error, {rewardScriptCommand()})) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    std::uint64_t previous = 0;
    for (const engine::automation::ScriptCommand& command : script.getCommands()) {
        if (command.tick < previous || !std::isfinite(command.point.x) || !std::isfinite(command.point.y)) {
            std::abort();
        }
        previous = command.tick;
    }
    return 0;
}
