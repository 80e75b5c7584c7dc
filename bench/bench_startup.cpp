// Start-up time of the normal `zantic --max-ticks 1` against the bare SDL floor with the same renderer: from
// the moment the process is spawned to the end of its first presented frame; the time from the end of
// its run to the process's exit; and, from further runs that time the backend's calls, where zantic's
// time goes. Headless by default; --window opens real windows (a display is needed).
// Usage: bench_startup [--window] [RUNS]   (default 10 runs of each)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Sample {
    double fromSpawnMs = 0;  // spawn to the end of the first frame
    double fromMainMs = 0;   // main() to the end of the first frame
    double wallMs = 0;       // spawn to exit
    double quitMs = -1;      // the end of the run to exit (zantic only)
    std::map<std::string, double> parts;
};

long long monotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reads "startup: first frame X ms after main (monotonic N ns)" and "startup: breakdown a 1.00 ms, ...".
bool parseReport(const std::string& text, long long spawnedNs, Sample& sample) {
    std::istringstream lines(text);
    std::string line;
    bool found = false;
    while (std::getline(lines, line)) {
        long long frameNs = 0;
        double fromMain = 0;
        if (std::sscanf(line.c_str(), "startup: first frame %lf ms after main (monotonic %lld ns)", &fromMain,
                        &frameNs) == 2) {
            sample.fromMainMs = fromMain;
            sample.fromSpawnMs = static_cast<double>(frameNs - spawnedNs) / 1e6;
            found = true;
        }
        long long endNs = 0;
        if (std::sscanf(line.c_str(), "startup: run ended (monotonic %lld ns)", &endNs) == 1) {
            sample.quitMs = static_cast<double>(endNs);  // made relative once the exit is known
        }
        const std::string prefix = "startup: breakdown ";
        if (line.rfind(prefix, 0) == 0) {
            std::istringstream parts(line.substr(prefix.size()));
            std::string part;
            while (std::getline(parts, part, ',')) {
                char name[32];
                double ms = 0;
                if (std::sscanf(part.c_str(), " %31s %lf ms", name, &ms) == 2) sample.parts[name] = ms;
            }
        }
    }
    return found;
}

bool runOnce(const std::vector<std::string>& arguments, const fs::path& errorFile, Sample& sample,
             const char* report = "1") {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.emplace_back(std::string("ZANTIC_PRINT_STARTUP=") + report);
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    const long long spawned = monotonicNs();
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    const long long exited = monotonicNs();
    sample.wallMs = static_cast<double>(exited - spawned) / 1e6;
    std::ifstream in(errorFile);
    std::stringstream text;
    text << in.rdbuf();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !parseReport(text.str(), spawned, sample)) {
        std::fprintf(stderr, "bench_startup: %s failed:\n%s\n", arguments[0].c_str(), text.str().c_str());
        return false;
    }
    if (sample.quitMs >= 0) sample.quitMs = (static_cast<double>(exited) - sample.quitMs) / 1e6;
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Summary {
    double fromSpawn, fromMain, wall, best, quit, ratio;
};

Summary summarise(const std::vector<Sample>& samples) {
    std::vector<double> spawn, main, wall, quit;
    for (const Sample& s : samples) {
        spawn.push_back(s.fromSpawnMs);
        main.push_back(s.fromMainMs);
        wall.push_back(s.wallMs);
        quit.push_back(s.quitMs);
    }
    return {median(spawn), median(main), median(wall), *std::min_element(spawn.begin(), spawn.end()),
            median(quit),  0.0};
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    const bool window = argc > 1 && std::string(argv[1]) == "--window";
    if (window) ++first;
    const int runs = argc > first ? std::max(1, std::atoi(argv[first])) : 10;
    const fs::path here = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path floorProgram = here / "startup_floor";
    const fs::path folder = fs::temp_directory_path() / ("zantic-bench-startup-" + std::to_string(getpid()));
    fs::create_directories(folder / "data");

    std::vector<std::string> zantic = {
        ZANTIC_BINARY, "--max-ticks", "1", "--seed", "1", "--data-dir", (folder / "data").string()};
    std::vector<std::string> floor = {floorProgram.string()};
    if (window) {
        floor.push_back("--window");
    } else {
        zantic.insert(zantic.begin() + 1, "--headless");
    }
    const char* mode = window ? "window" : "headless";
    std::vector<Sample> zanticSamples, floorSamples, breakdownSamples;
    // One untimed run of each first, so both start with warm file caches; then pairs, run one after the
    // other so both see the same moment of a noisy machine.
    Sample warm;
    if (!runOnce(zantic, folder / "err.txt", warm) || !runOnce(floor, folder / "err.txt", warm)) return 1;
    std::vector<double> ratios;
    for (int i = 0; i < runs; ++i) {
        Sample z, f;
        if (!runOnce(zantic, folder / "err.txt", z) || !runOnce(floor, folder / "err.txt", f)) return 1;
        zanticSamples.push_back(z);
        floorSamples.push_back(f);
        ratios.push_back(z.fromSpawnMs / f.fromSpawnMs);
        Sample b;
        if (!runOnce(zantic, folder / "err.txt", b, "2")) return 1;
        breakdownSamples.push_back(b);
    }
    fs::remove_all(folder);

    const Summary z = summarise(zanticSamples), f = summarise(floorSamples);
    const double ratio = median(ratios);
    std::printf("start-up to the first presented frame (%s), median of %d runs (best in brackets):\n", mode,
                runs);
    std::printf("  zantic --max-ticks 1  %8.2f ms (%.2f)   from main %8.2f ms   to exit %8.2f ms\n",
                z.fromSpawn, z.best, z.fromMain, z.wall);
    std::printf("  SDL floor             %8.2f ms (%.2f)   from main %8.2f ms   to exit %8.2f ms\n",
                f.fromSpawn, f.best, f.fromMain, f.wall);
    std::printf("  ratio zantic / floor  %8.2f (median of the paired runs)\n", ratio);
    std::printf("  end of the run to process exit %6.2f ms\n", z.quit);

    std::map<std::string, std::vector<double>> parts;
    for (const Sample& s : breakdownSamples) {
        for (const auto& [name, ms] : s.parts) parts[name].push_back(ms);
    }
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& [name, values] : parts) ranked.emplace_back(median(values), name);
    std::sort(ranked.rbegin(), ranked.rend());
    std::printf("where zantic's time from main goes (median ms, runs that time the backend's calls):\n");
    for (const auto& [ms, name] : ranked) std::printf("  %-9s %8.2f\n", name.c_str(), ms);
    std::printf("figure startup_%s_ms %.3f\nfigure floor_%s_ms %.3f\nfigure startup_%s_ratio %.3f\n", mode,
                z.fromSpawn, mode, f.fromSpawn, mode, ratio);
    std::printf("figure quit_%s_ms %.3f\n", mode, z.quit);
    return 0;
}
