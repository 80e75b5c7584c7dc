// The soak: one game scene played by the autoplayer for thousands of turns, every game over continued, so
// that whatever grows with the length of a game shows. Prints, for two sample turns, the ticks a turn
// takes, the resident memory, the scene's node count and the live objects, with the live bricks and balls
// that explain what may grow; and the CPU time of a tick on a fixed field (every row full, 100 and then
// 1,000 balls in flight) in a fresh scene before the game and again after it, which, unlike the game's
// own ticks, does not move with the seed or with what the game happens to have on the field.
// Millions of ticks: minutes in a release build, not part of CI.
// Usage: bench_soak [TURNS [SEED]]   (default 2000 turns, seed 1; the first sample is turn 100)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameApplication.h"
#include "app/TurnCounter.h"
#include "bench/BenchField.h"
#include "engine/backend/null/NullBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Runner.h"
#include "engine/runtime/Scheduler.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "platform/DeviceServices.h"
#include "platform/desktop/DesktopHost.h"
#include "playfield/BallUnit.h"
#include "playfield/Balls.h"
#include "playfield/Bricks.h"
#include "playfield/Monster.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Turns whose ticks make one sample: the sample turn and the ones just before it.
constexpr std::uint64_t kSampleTurns = 10;
constexpr std::uint64_t kFirstSampleTurn = 100;

long residentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long countNodes(const Node* node) {
    long count = 1;
    for (const Node* child : node->getChildren()) count += countNodes(child);
    return count;
}

int flyingBalls(const HelloWorld* scene) {
    int flying = 0;
    for (BallUnit* ball : scene->getBalls()->getBallList()) {
        if (ball && ball->getBallState() == BALL_STATE_MOVE) ++flying;
    }
    return flying;
}

struct Sample {
    std::uint64_t turn = 0;
    std::uint64_t ticks = 0;      // every tick of the sample's turns
    double tickSeconds = 0;       // ticks of the sample's turns with a ball in flight
    double ballTicks = 0;         // balls in flight summed over those ticks
    std::uint64_t busyTicks = 0;  // those ticks
    int mostFlying = 0;
    long residentKb = 0, nodes = 0, liveObjects = 0;
    long brickNodes = 0;  // the live bricks' own nodes, their burst effects included
    std::size_t bricks = 0;
    int totalBalls = 0;
    double nsPerBall() const { return ballTicks > 0 ? tickSeconds * 1e9 / ballTicks : 0; }
    double ticksPerTurn() const { return static_cast<double>(ticks) / static_cast<double>(kSampleTurns); }
};

/** Times every tick between two calls of the runner's hook and takes the counts at the sample turns. */
class SoakMeter {
  public:
    SoakMeter(std::uint64_t firstTurn, std::uint64_t lastTurn) {
        _samples[0].turn = firstTurn;
        _samples[1].turn = lastTurn;
    }

    /** Called before every tick, with the turns counted after the previous one. */
    void beforeTick(std::uint64_t turns) {
        const Clock::time_point now = Clock::now();
        for (Sample& sample : _samples) {
            // The ticks of turns turn − 9 … turn, that is, while turn − 10 … turn − 1 are done.
            if (turns + kSampleTurns >= sample.turn && turns < sample.turn) ++sample.ticks;
            if (_flyingBefore > 0 && turns + kSampleTurns >= sample.turn && turns < sample.turn) {
                sample.tickSeconds += std::chrono::duration<double>(now - _lastEnd).count();
                sample.ballTicks += _flyingBefore;
                ++sample.busyTicks;
                sample.mostFlying = std::max(sample.mostFlying, _flyingBefore);
            }
            if (turns == sample.turn && sample.residentKb == 0) takeCounts(sample);
        }
        _flyingBefore = currentScene ? flyingBalls(currentScene) : 0;
    }
    /** The time the hook's own work ends: the next tick starts here. */
    void afterHook() { _lastEnd = Clock::now(); }
    const Sample& sample(int i) const { return _samples[i]; }

  private:
    static void takeCounts(Sample& sample) {
        sample.residentKb = residentKilobytes();
        sample.nodes = countNodes(Director::getInstance().getRunningScene());
        sample.liveObjects = Ref::getLiveObjectCount();
        sample.bricks = currentScene->getBricks()->getBrickList().size();
        for (Monster* brick : currentScene->getBricks()->getBrickList()) {
            if (brick) sample.brickNodes += countNodes(brick) + countNodes(brick->getParticle());
        }
        sample.totalBalls = currentScene->getTotalBallCount();
    }

    Sample _samples[2];
    Clock::time_point _lastEnd = Clock::now();
    int _flyingBefore = 0;
};

double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

/** The CPU time of one tick of a fresh game scene with every row full and `balls` balls in flight, in
    microseconds: the median of five runs of `ticks` ticks after one to warm up. Leaves that scene running. */
double fixedFieldTickMicroseconds(int balls, int ticks) {
    Director& director = Director::getInstance();
    director.replaceScene(HelloWorld::createScene());
    AutoreleasePool::getInstance().drain();
    HelloWorld* scene = currentScene;
    bench::fillField(scene);
    bench::addFlatBalls(scene, balls);
    std::vector<double> runs;
    // The first run warms the caches and is not counted.
    for (int run = 0; run < 6; ++run) {
        double seconds = 0;
        for (int t = 0; t < ticks; ++t) {
            const double start = threadCpuSeconds();
            scene->onDraw(kTickSeconds);
            seconds += threadCpuSeconds() - start;
            bench::keepBallsFlying(scene, balls);
            AutoreleasePool::getInstance().drain();
        }
        if (run > 0) runs.push_back(seconds * 1e6 / ticks);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

struct FixedField {
    double hundred = 0, thousand = 0;  // µs a tick
};

FixedField measureFixedField() {
    return {fixedFieldTickMicroseconds(100, 600), fixedFieldTickMicroseconds(1000, 120)};
}

void figure(const char* name, double value) {
    std::printf("figure %s %.10g\n", name, value);
}

}  // namespace

int main(int argc, char** argv) {
    const std::uint64_t turns = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 2000;
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 1);
    if (turns < kFirstSampleTurn + 1) {
        std::fprintf(stderr, "bench_soak: at least %llu turns\n",
                     static_cast<unsigned long long>(kFirstSampleTurn + 1));
        return 2;
    }

    std::string folder = (std::filesystem::temp_directory_path() / "zantic-soak-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    setLogEcho(false);
    FileUtils::getInstance().setWritablePath(folder);
    SettingsStore::getInstance().setKeepsChangesInMemory(true);
    seedRandom(seed);

    NullBackend backend;
    Director& director = Director::getInstance();
    director.setBackend(&backend);
    director.setDefaultFrameSize(Size(480, 720));
    DesktopHost host({false, true, FileUtils::getInstance().getWritablePath(), true});
    DeviceServices::setNativeCalls(&host);

    GameApplication application;
    application.setEndlessContinue(true);
    AutoPlayer player(seed);
    TurnCounter counter;
    SoakMeter meter(kFirstSampleTurn, turns);
    const Clock::time_point start = Clock::now();
    std::uint64_t reported = 0, ticks = 0;
    Runner runner(backend, application);
    FixedField fieldBefore, fieldAfter;
    runner.setTickHook([&](std::uint64_t tick) {
        ticks = tick - 1;
        if (tick == 1) {
            // Before the game, in a fresh process; then the game starts from a new scene of its own.
            fieldBefore = measureFixedField();
            director.replaceScene(HelloWorld::createScene());
            AutoreleasePool::getInstance().drain();
        }
        counter.observe();
        meter.beforeTick(counter.getCount());
        if (counter.getCount() >= turns) {
            fieldAfter = measureFixedField();
            director.end();
            return;
        }
        if (counter.getCount() >= reported + 100) {
            reported = counter.getCount();
            std::fprintf(stderr, "turn %llu, tick %llu, %.0f s, %ld KB resident, %d balls\n",
                         static_cast<unsigned long long>(reported), static_cast<unsigned long long>(tick),
                         std::chrono::duration<double>(Clock::now() - start).count(), residentKilobytes(),
                         currentScene ? currentScene->getTotalBallCount() : 0);
        }
        player.beforeTick(tick);
        meter.afterHook();
    });
    const int status = runner.run();
    DeviceServices::setNativeCalls(nullptr);
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (status != 0 || counter.getCount() < turns) {
        std::fprintf(stderr, "bench_soak: the run ended after %llu turns (status %d)\n",
                     static_cast<unsigned long long>(counter.getCount()), status);
        return 1;
    }

    const Sample& first = meter.sample(0);
    const Sample& last = meter.sample(1);
    std::printf(
        "soak: %llu turns, %llu ticks, %.0f s; samples: the ticks with a ball in flight of the %llu "
        "turns up to turn %llu and to turn %llu\n",
        static_cast<unsigned long long>(turns), static_cast<unsigned long long>(ticks),
        std::chrono::duration<double>(Clock::now() - start).count(),
        static_cast<unsigned long long>(kSampleTurns), static_cast<unsigned long long>(first.turn),
        static_cast<unsigned long long>(last.turn));
    for (const Sample* s : {&first, &last}) {
        std::printf(
            "soak: turn %llu: %.1f ticks a turn, %.1f ns per ball in flight over %llu ticks (at most %d in "
            "flight), %ld KB resident, %ld nodes (%ld of them the bricks'), %ld live objects, %zu bricks, "
            "%d balls\n",
            static_cast<unsigned long long>(s->turn), s->ticksPerTurn(), s->nsPerBall(),
            static_cast<unsigned long long>(s->busyTicks), s->mostFlying, s->residentKb, s->nodes,
            s->brickNodes, s->liveObjects, s->bricks, s->totalBalls);
    }
    std::printf(
        "soak: a tick of a fixed full field, CPU time: %.1f µs with 100 balls, %.1f µs with 1,000 "
        "before the game; %.1f µs and %.1f µs after it\n",
        fieldBefore.hundred, fieldBefore.thousand, fieldAfter.hundred, fieldAfter.thousand);
    figure("soak_turns", static_cast<double>(turns));
    figure("soak_ticks_per_turn_first", first.ticksPerTurn());
    figure("soak_ticks_per_turn_last", last.ticksPerTurn());
    figure("soak_field_100_us_first", fieldBefore.hundred);
    figure("soak_field_100_us_last", fieldAfter.hundred);
    figure("soak_field_1000_us_first", fieldBefore.thousand);
    figure("soak_field_1000_us_last", fieldAfter.thousand);
    figure("soak_ticks", static_cast<double>(ticks));
    figure("soak_tick_ns_per_ball_first", first.nsPerBall());
    figure("soak_tick_ns_per_ball_last", last.nsPerBall());
    figure("soak_tick_ratio", last.nsPerBall() / first.nsPerBall());
    figure("soak_flying_first", first.mostFlying);
    figure("soak_flying_last", last.mostFlying);
    figure("soak_rss_kb_first", static_cast<double>(first.residentKb));
    figure("soak_rss_kb_last", static_cast<double>(last.residentKb));
    figure("soak_rss_ratio", static_cast<double>(last.residentKb) / static_cast<double>(first.residentKb));
    figure("soak_nodes_first", static_cast<double>(first.nodes));
    figure("soak_nodes_last", static_cast<double>(last.nodes));
    figure("soak_brick_nodes_first", static_cast<double>(first.brickNodes));
    figure("soak_brick_nodes_last", static_cast<double>(last.brickNodes));
    figure("soak_objects_first", static_cast<double>(first.liveObjects));
    figure("soak_objects_last", static_cast<double>(last.liveObjects));
    figure("soak_bricks_first", static_cast<double>(first.bricks));
    figure("soak_bricks_last", static_cast<double>(last.bricks));
    figure("soak_balls_first", first.totalBalls);
    figure("soak_balls_last", last.totalBalls);
    figure("cores", std::thread::hardware_concurrency());
    return 0;
}
