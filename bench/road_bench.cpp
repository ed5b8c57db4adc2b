// The headless road, app start to the last station's Next, and its stretch from app start
// through the washing station: in this process with all class-wide state reset
// before every run, and as a fresh `carservice` process per run (start-up included).
// Every run must end with exit code 0 or the benchmark fails.
// Targets, start-up included: the washing road at least 1000x faster than real time, the
// whole road at least 3000x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>

#include "app/options.h"
#include "app/runners.h"
#include "game/core/state/test_reset.h"
#include "support/road.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::temp_directory_path() / "carservice-road-bench";

struct Road {
    const char* name;
    const char* lastScene;  // the road from app start up to this scene's piece; empty: all of it
    double target;  // times real time
};
const Road kWashing{"washing", "3Washing", 1000};
const Road kWhole{"whole", "", 3000};

fs::path scriptOf(const Road& road) { return benchsupport::roadScript(kDir / road.name, road.lastScene); }

// Game seconds per wall second, against the target.
void report(benchmark::State& state, const Road& road, double gameSeconds, double wallSeconds) {
    double times = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x_realtime"] = times;
    std::string target = std::to_string(int(road.target)) + "x";
    state.SetLabel(times >= road.target ? "PASS >=" + target : "FAIL <" + target);
}

void BM_RoadInProcess(benchmark::State& state, const Road& road) {
    fs::path script = scriptOf(road), dir = kDir / road.name;
    double game = 0, wall = 0;
    if (script.empty()) {
        state.SkipWithError("the road cannot be assembled from the chain");
        return;
    }
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        game::resetGameForTests();
        app::Options o;
        o.headless = true;
        o.content = benchsupport::source("content");
        o.script = script;
        o.trace = dir / "trace.jsonl";
        o.dataDir = dir / "data";
        auto t0 = std::chrono::steady_clock::now();
        int code = app::runHeadless(o);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (code != 0) {
            state.SkipWithError(("road run stopped with exit code " + std::to_string(code)).c_str());
            return;
        }
        game += benchsupport::traceSeconds(dir / "trace.jsonl");
    }
    report(state, road, game, wall);
}

void BM_RoadFreshProcess(benchmark::State& state, const Road& road) {
    fs::path script = scriptOf(road), dir = kDir / road.name;
    double game = 0, wall = 0, cpu = 0;  // cpu: the process's own, which other work on the machine hardly moves
    if (script.empty()) {
        state.SkipWithError("the road cannot be assembled from the chain");
        return;
    }
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        std::vector<std::string> args = {CARSERVICE_BINARY, "--headless", "--script", script.string(),
                                         "--trace", (dir / "trace.jsonl").string(), "--data-dir",
                                         (dir / "data").string(), "--content", benchsupport::source("content").string()};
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
        rusage usage{};
        if (started) wait4(pid, &status, 0, &usage);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        cpu += double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        posix_spawn_file_actions_destroy(&quiet);
        if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError(("carservice road run failed, status " + std::to_string(status)).c_str());
            return;
        }
        game += benchsupport::traceSeconds(dir / "trace.jsonl");
    }
    report(state, road, game, wall);
    state.counters["x_realtime_cpu"] = cpu > 0 ? game / cpu : 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (const Road* road : {&kWashing, &kWhole}) {
        std::string tag = std::string("/") + road->name;
        benchmark::RegisterBenchmark(("BM_RoadInProcess" + tag).c_str(), BM_RoadInProcess, *road)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_RoadFreshProcess" + tag).c_str(), BM_RoadFreshProcess, *road)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
