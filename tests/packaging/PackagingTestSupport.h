// Helpers of the packaging tests: short runs of build and packaging tools, and reading a desktop entry.
#pragma once

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scenario/ScenarioSupport.h"

namespace packaging_test {

namespace fs = std::filesystem;

struct ToolRun {
    std::optional<int> status;  // none: did not end in time
    std::string out, err;
    std::string output() const { return out + err; }
};

/** Runs a tool to its end (at most `timeoutSeconds`), its output kept in `folder`. */
inline ToolRun runTool(const std::vector<std::string>& arguments, const fs::path& folder,
                       const std::vector<std::string>& environment = {},
                       const fs::path& workingDirectory = {}, double timeoutSeconds = 120) {
    scenario::ChildProcess tool;
    scenario::ChildProcess::Options options;
    options.arguments = arguments;
    options.environment = environment;
    options.workingDirectory = workingDirectory;
    options.stdoutFile = folder / "tool-out.txt";
    options.stderrFile = folder / "tool-err.txt";
    ToolRun run;
    if (!tool.start(options)) return run;
    run.status = tool.waitFor(timeoutSeconds);
    if (!run.status) tool.kill();
    run.out = scenario::readFile(options.stdoutFile);
    run.err = scenario::readFile(options.stderrFile);
    return run;
}

/** The value of `key=` in a desktop entry; empty when absent. */
inline std::string entryValue(const std::string& entry, const std::string& key) {
    std::istringstream lines(entry);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return {};
}

/** The build tree the tests run in: where the zantic under test was built. */
inline fs::path buildTree() {
    return fs::path(ZANTIC_BINARY).parent_path();
}

}  // namespace packaging_test
