/*
 * Turns a script's reward line into a deferred action: the arguments are checked first, and the
 * returned function reports the advertisement's end through HostCallbacks when it is run.
 */
#include "platform/desktop/RewardAds.h"

#include <charconv>

#include "platform/HostCallbacks.h"

engine::automation::HostCommand rewardScriptCommand() {
    return {"reward", "reward success|failed K",
            [](const std::vector<std::string>& args, std::string& problem) -> std::function<void()> {
                if (args.size() != 2 || (args[0] != "success" && args[0] != "failed")) return {};
                const bool success = args[0] == "success";
                int kind = 0;
                const std::string& text = args[1];
                const auto read = std::from_chars(text.data(), text.data() + text.size(), kind);
                // The number must fill the whole argument: 3 and -1 pass, while 3x, an empty text
                // or a value too large for int sets problem.
                if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size()) {
                    problem = "bad reward kind \"" + text + "\"";
                    return {};
                }
                return [success, kind] { HostCallbacks::rewardAdEnded(success, kind); };
            }};
}
