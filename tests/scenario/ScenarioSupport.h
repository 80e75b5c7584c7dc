// Helpers of the scenario tests: run the real zantic executable on a script in a fresh folder and read
// back its exit status, its output and the dumps the script wrote.
//
//     scenario::ScenarioRun run = scenario::runZantic({"--frame-size", "480x720"}, "@0 dump a.json\n@1
//     quit\n"); ASSERT_EQ(run.exitStatus, 0) << run.stderrText;
//     EXPECT_EQ(run.dump("a.json")["view"]["visibleSize"][0], 320);
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <nlohmann/json.hpp>

extern char** environ;

namespace scenario {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

/** The whole file as text; empty when it cannot be read. */
inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/** A script of tests/scenario/scripts/ by file name. */
inline std::string readScript(const std::string& name) {
    const fs::path path = fs::path(ZANTIC_SOURCE_DIR) / "tests" / "scenario" / "scripts" / name;
    EXPECT_TRUE(fs::exists(path)) << "no script " << path;
    return readFile(path);
}

/** A new folder under the system's temporary folder, removed with the object unless the environment
    has ZANTIC_KEEP_SCENARIO_FILES (to look at what a failing run left). */
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "zantic-scenario") {
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create a folder like " << pattern;
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code error;
        if (!std::getenv("ZANTIC_KEEP_SCENARIO_FILES")) fs::remove_all(_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return _path; }

  private:
    fs::path _path;
};

/** Whether an executable of that name is in one of the folders of $PATH. */
inline bool isOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

/** A PNG the run wrote (a `shot`), decoded to RGBA for reading pixels. */
class Picture {
  public:
    explicit Picture(const fs::path& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            _surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
        if (!_surface) ADD_FAILURE() << "cannot read the picture " << path << ": " << IMG_GetError();
    }
    ~Picture() { SDL_FreeSurface(_surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool isLoaded() const { return _surface != nullptr; }
    int getWidth() const { return _surface ? _surface->w : 0; }
    int getHeight() const { return _surface ? _surface->h : 0; }
    /** The pixel at (x, y), y counted from the top as in the file, as 0xAABBGGRR. */
    Uint32 at(int x, int y) const {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(_surface->pixels) +
                                               y * _surface->pitch)[x];
    }
    /** How many different colours the picture has (a blank one has one or two). */
    std::size_t countColours() const {
        std::set<Uint32> colours;
        for (int y = 0; y < getHeight(); ++y)
            for (int x = 0; x < getWidth(); ++x) colours.insert(at(x, y));
        return colours.size();
    }
    /** Whether every pixel of the rectangle [x0, x1) × [y0, y1) is opaque black. */
    bool isBlack(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if ((at(x, y) & 0x00FFFFFFu) != 0) return false;
        return true;
    }

  private:
    SDL_Surface* _surface = nullptr;
};

/** A child process with its output sent to files; killed if still running when destroyed. */
class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> arguments;    // the program first
        std::vector<std::string> environment;  // NAME=VALUE added to (or replacing in) ours
        fs::path workingDirectory;             // empty: ours
        fs::path stdoutFile, stderrFile;       // empty: /dev/null
        /** Run in the child just before the program starts, when set (a private mount namespace, say);
            it may end the child with _exit. */
        std::function<void()> prepare;
    };

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { kill(); }

    /** Starts the program; false (with a test failure) when it cannot. */
    bool start(const Options& options) {
        std::vector<std::string> environment = mergedEnvironment(options.environment);
        std::vector<char*> argv, envp;
        for (const std::string& a : options.arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string out = options.stdoutFile.empty() ? "/dev/null" : options.stdoutFile.string();
        const std::string err = options.stderrFile.empty() ? "/dev/null" : options.stderrFile.string();
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const std::string cwd = options.workingDirectory.string();
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        const int error = options.prepare
                              ? forkAndExec(options, out, err, argv.data(), envp.data())
                              : posix_spawnp(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            ADD_FAILURE() << "cannot start " << options.arguments[0] << ": " << std::strerror(error);
            _pid = -1;
            return false;
        }
        return true;
    }

    /** Waits at most `seconds` for the end; the exit status (128 + signal when killed by one), or none
        while it still runs. */
    std::optional<int> waitFor(double seconds) {
        if (_pid <= 0) return _status;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            int status = 0;
            const pid_t done = ::waitpid(_pid, &status, WNOHANG);
            if (done == _pid) {
                _pid = -1;
                _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return _status;
            }
            if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /** Asks it to stop (SIGTERM), then forces it after a short grace. */
    void stop(double graceSeconds = 2.0) {
        if (_pid <= 0) return;
        ::kill(_pid, SIGTERM);
        if (!waitFor(graceSeconds)) kill();
    }

    /** Kills it (SIGKILL) and reaps it. */
    void kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        waitFor(10.0);
    }

    bool isRunning() const { return _pid > 0; }

  private:
    // What posix_spawnp does, with the options' preparation run in the child first.
    int forkAndExec(const Options& options, const std::string& out, const std::string& err, char** argv,
                    char** envp) {
        _pid = ::fork();
        if (_pid < 0) return errno;
        if (_pid > 0) return 0;
        const int in = ::open("/dev/null", O_RDONLY);
        const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || outFd < 0 || errFd < 0) ::_exit(127);
        ::dup2(in, STDIN_FILENO);
        ::dup2(outFd, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        if (!options.workingDirectory.empty() && ::chdir(options.workingDirectory.c_str()) != 0) ::_exit(127);
        options.prepare();
        ::execvpe(argv[0], argv, envp);
        ::_exit(127);
    }

    static std::vector<std::string> mergedEnvironment(const std::vector<std::string>& extra) {
        std::vector<std::string> result;
        auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
        for (char** e = environ; e && *e; ++e) {
            const std::string entry = *e;
            bool replaced = false;
            for (const std::string& x : extra) replaced = replaced || nameOf(x) == nameOf(entry);
            if (!replaced) result.push_back(entry);
        }
        result.insert(result.end(), extra.begin(), extra.end());
        return result;
    }

    pid_t _pid = -1;
    std::optional<int> _status;
};

struct ScenarioOptions {
    /** --headless is passed unless this is false (the real-window test). */
    bool headless = true;
    /** --seed 1 is passed unless this is false (the seed is then the clock's, or a script's). */
    bool seeded = true;
    /** The --data-dir; empty: "data" inside the run's folder. A given folder is used as it is. */
    fs::path dataDir;
    /** NAME=VALUE entries added to the environment of zantic. */
    std::vector<std::string> environment;
    /** A run still going after this long is killed and reported as timed out. */
    double timeoutSeconds = 120.0;
    /** Run in the child just before zantic starts (see ChildProcess::Options::prepare). */
    std::function<void()> prepareChild;

    /** The defaults, with `folder` as the data folder. */
    static ScenarioOptions onData(const fs::path& folder) {
        ScenarioOptions options;
        options.dataDir = folder;
        return options;
    }
};

/** What one run of zantic left behind. */
struct ScenarioRun {
    int exitStatus = -1;
    bool timedOut = false;
    std::string stdoutText, stderrText;
    /** Every file named by a `dump` line of the script that exists after the run, parsed, by the name
        the script gave it. */
    std::map<std::string, Json> dumps;
    /** The same files as raw text (to compare runs byte for byte). */
    std::map<std::string, std::string> dumpTexts;
    /** The current folder of the run (relative script paths land here), and its data folder. */
    fs::path workDir, dataDir;
    std::shared_ptr<TempFolder> folder;

    /** The parsed dump of that name; a test failure (and an empty object) when the run did not write it. */
    const Json& dump(const std::string& name) const {
        static const Json empty = Json::object();
        const auto it = dumps.find(name);
        if (it == dumps.end()) {
            ADD_FAILURE() << "the run wrote no dump " << name << "; stderr:\n" << stderrText;
            return empty;
        }
        return it->second;
    }
    bool hasDump(const std::string& name) const { return dumps.count(name) != 0; }
    /** A file the script wrote, such as a shot, by the name it gave. */
    fs::path file(const std::string& name) const { return workDir / name; }
};

/** The texts of the labels of the notice shown over the scene; empty when none shows. */
inline std::vector<std::string> noticeTexts(const Json& dump) {
    std::vector<std::string> texts;
    for (const auto& node : dump["nodes"]) {
        const std::string path = node["path"];
        if (path.rfind("NoticeOverlay/", 0) == 0 && node["text"].is_string()) texts.push_back(node["text"]);
    }
    return texts;
}

/** Whether the dump's audio record has the sound effect `file` played. */
inline bool playedEffect(const Json& dump, const std::string& file) {
    for (const Json& effect : dump["audio"]["effects"]) {
        if (effect["file"] == file) return true;
    }
    return false;
}

/** The FILE of every `dump` line of a script, in file order. */
inline std::vector<std::string> dumpFilesOf(const std::string& script) {
    std::vector<std::string> files;
    std::istringstream lines(script);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string tick, command, file;
        if (words >> tick >> command >> file && command == "dump") files.push_back(file);
    }
    return files;
}

/** zantic started on a script in a new folder, finished later: for tests that act on the running
    program (the real-window test). runZantic below is start() and finish() in one. */
class ZanticProcess {
  public:
    /** Starts `zantic --headless --seed 1 --data-dir DIR --script FILE ARGUMENTS...` in a new folder (see
        ScenarioOptions for leaving the first two out), with
        the script text written to FILE (no --script when the text is empty). Later options win, so
        `arguments` may override the seed. */
    bool start(const std::vector<std::string>& arguments, const std::string& script,
               const ScenarioOptions& options = {}) {
        _script = script;
        _options = options;
        _run.folder = std::make_shared<TempFolder>();
        _run.workDir = _run.folder->path() / "work";
        _run.dataDir = options.dataDir.empty() ? _run.folder->path() / "data" : options.dataDir;
        fs::create_directories(_run.workDir);

        ChildProcess::Options process;
        process.arguments = {ZANTIC_BINARY};
        if (options.headless) process.arguments.push_back("--headless");
        if (options.seeded) process.arguments.insert(process.arguments.end(), {"--seed", "1"});
        process.arguments.insert(process.arguments.end(), {"--data-dir", _run.dataDir.string()});
        if (!script.empty()) {
            const fs::path scriptFile = _run.folder->path() / "script.txt";
            std::ofstream(scriptFile) << script;
            process.arguments.insert(process.arguments.end(), {"--script", scriptFile.string()});
        }
        process.arguments.insert(process.arguments.end(), arguments.begin(), arguments.end());
        process.environment = options.environment;
        process.workingDirectory = _run.workDir;
        process.stdoutFile = _stdoutFile = _run.folder->path() / "stdout.txt";
        process.stderrFile = _stderrFile = _run.folder->path() / "stderr.txt";
        process.prepare = options.prepareChild;
        return _child.start(process);
    }

    /** Kills it at once (SIGKILL), as a crash or a dead battery would; finish() then reads what it left. */
    void kill() { _child.kill(); }
    /** The run's current folder, where relative script paths land. */
    const fs::path& workDir() const { return _run.workDir; }
    /** Whether it has ended (it is reaped then, and finish() reports its status). */
    bool hasEnded() { return _child.waitFor(0).has_value(); }

    /** Waits for the end (killing it after the options' timeout) and reads what the run left. */
    ScenarioRun finish() {
        if (_child.isRunning()) {
            const std::optional<int> status = _child.waitFor(_options.timeoutSeconds);
            if (status) {
                _run.exitStatus = *status;
            } else {
                _run.timedOut = true;
                _child.kill();
                ADD_FAILURE() << "zantic did not end within " << _options.timeoutSeconds << " s";
            }
        } else if (const std::optional<int> status = _child.waitFor(0)) {
            _run.exitStatus = *status;
        }
        _run.stdoutText = readFile(_stdoutFile);
        _run.stderrText = readFile(_stderrFile);
        for (const std::string& name : dumpFilesOf(_script)) {
            const fs::path path = _run.workDir / name;
            // Only what a dump can be: a FIFO or a device named by a script must not block the reader. A
            // file written again is read once.
            if (_run.dumps.count(name) != 0 || !fs::is_regular_file(path)) continue;
            _run.dumpTexts[name] = readFile(path);
            _run.dumps[name] = Json::parse(_run.dumpTexts[name], nullptr, false);
            EXPECT_FALSE(_run.dumps[name].is_discarded()) << name << " is not valid JSON";
        }
        return _run;
    }

  private:
    ChildProcess _child;
    ScenarioRun _run;
    std::string _script;
    ScenarioOptions _options;
    fs::path _stdoutFile, _stderrFile;
};

/** Runs zantic on the script and waits for its end: see ZanticProcess::start for the command line. */
inline ScenarioRun runZantic(const std::vector<std::string>& arguments, const std::string& script,
                             const ScenarioOptions& options = {}) {
    ZanticProcess process;
    process.start(arguments, script, options);
    return process.finish();
}

}  // namespace scenario
