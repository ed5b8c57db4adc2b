// The whole headless road, app start to the last station's Next: in this process with
// all class-wide state reset before every run, and as a fresh `carservice` process per
// run (start-up included). Every run must end with exit code 0 or the benchmark fails.
// Target: the road plays at least 1000x faster than real time, start-up included.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>

#include "app/options.h"
#include "app/runners.h"
#include "game/core/state/test_reset.h"
#include "support/road.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr double kTargetTimesRealTime = 1000;

const fs::path kDir = fs::temp_directory_path() / "carservice-road-bench";

// Game seconds per wall second, against the target.
void report(benchmark::State& state, double gameSeconds, double wallSeconds) {
    double times = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_realtime"] = times;
    state.SetLabel(times >= kTargetTimesRealTime ? "PASS >=1000x" : "FAIL <1000x");
}

void BM_RoadInProcess(benchmark::State& state) {
    fs::path script = benchsupport::roadScript(kDir);
    double game = 0, wall = 0;
    for (auto _ : state) {
        fs::remove_all(kDir / "data");
        game::resetGameForTests();
        app::Options o;
        o.headless = true;
        o.content = benchsupport::source("content");
        o.script = script;
        o.trace = kDir / "trace.jsonl";
        o.dataDir = kDir / "data";
        auto t0 = std::chrono::steady_clock::now();
        int code = app::runHeadless(o);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (code != 0) {
            state.SkipWithError(("road run stopped with exit code " + std::to_string(code)).c_str());
            return;
        }
        game += benchsupport::traceSeconds(kDir / "trace.jsonl");
    }
    report(state, game, wall);
}
BENCHMARK(BM_RoadInProcess)->Unit(benchmark::kMillisecond);

void BM_RoadFreshProcess(benchmark::State& state) {
    fs::path script = benchsupport::roadScript(kDir);
    double game = 0, wall = 0;
    for (auto _ : state) {
        fs::remove_all(kDir / "data");
        std::vector<std::string> args = {CARSERVICE_BINARY, "--headless", "--script", script.string(),
                                         "--trace", (kDir / "trace.jsonl").string(), "--data-dir",
                                         (kDir / "data").string(), "--content", benchsupport::source("content").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        auto t0 = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int status = -1;
        bool started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0;
        if (started) waitpid(pid, &status, 0);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        posix_spawn_file_actions_destroy(&quiet);
        if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("carservice road run failed, status " + std::to_string(status)).c_str());
            return;
        }
        game += benchsupport::traceSeconds(kDir / "trace.jsonl");
    }
    report(state, game, wall);
}
BENCHMARK(BM_RoadFreshProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
