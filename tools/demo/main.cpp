// zantic_demo: the engine on its own, in a window or headless: zantic_demo [--headless] [--max-ticks N].
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Random.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Runner.h"
#include "tools/demo/DemoApplication.h"

// Reads the options into locals, then wires backend, director, random seed, application and runner
// together, and returns the runner's result as the exit status. A bad option ends the program with
// status 2 before any engine object is built.
int main(int argc, char** argv) {
    bool headless = false;
    // Empty means the option was absent, which stays distinct from an explicit 0.
    std::optional<std::uint64_t> maxTicks;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--headless") {
            headless = true;
        } else if (argument == "--max-ticks" && i + 1 < argc) {
            const std::string value = argv[++i];
            std::uint64_t ticks = 0;
            const auto result = std::from_chars(value.data(), value.data() + value.size(), ticks);
            // from_chars stops at the first non-digit without an error, so "10x" is caught only by
            // the end-pointer check; an empty value or "-1" fails through ec.
            if (result.ec != std::errc() || result.ptr != value.data() + value.size()) {
                std::fprintf(stderr, "zantic_demo: option --max-ticks: bad value \"%s\"\n", value.c_str());
                return 2;
            }
            maxTicks = ticks;
        } else {
            // A trailing --max-ticks with no value also lands here.
            std::fprintf(
                stderr,
                "zantic_demo: unknown option \"%s\"\nUsage: zantic_demo [--headless] [--max-ticks N]\n",
                argument.c_str());
            return 2;
        }
    }
    engine::SdlBackend backend(headless);
    engine::Director::getInstance().setBackend(&backend);
    engine::seedRandom(1);
    DemoApplication application;
    engine::Runner runner(backend, application);
    runner.setMaxTicks(maxTicks);
    return runner.run();
}
