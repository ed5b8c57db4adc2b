// The game's start as a new player meets it, side by side with a bare SDL program
// (bench/bare/bare_start.cpp) on SDL's offscreen video driver and its software renderer:
// fresh processes, taken in turn so both see the same machine.
// - exec to first frame: from just before the process is started to the moment its
//   "first frame drawn" line reaches this program (the game's line with --verbose);
// - peak memory: the process's peak resident set (GNU time's %M) over the game's first
//   second, the menu included, and over the bare program's whole run;
// - shared libraries mapped at the first frame and the dynamic loader's start-up time
//   (LD_DEBUG=statistics, in cycles of the time-stamp counter, turned into ms here).
// Targets: first frame at most 3x the bare program's, peak memory at most 2x.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <x86intrin.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/road.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
const fs::path kDir = fs::temp_directory_path() / "carservice-start-bench";
constexpr int kRuns = 7;

// Time-stamp counter ticks per millisecond, the unit of the loader's statistics.
double tscPerMs() {
    static const double perMs = [] {
        const auto t0 = Clock::now();
        const unsigned long long c0 = __rdtsc();
        while (Clock::now() - t0 < std::chrono::milliseconds(50)) {
        }
        const unsigned long long c1 = __rdtsc();
        return double(c1 - c0) / std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }();
    return perMs;
}

struct Start {
    bool ok = false;
    double firstMs = -1;  // exec to first frame
    double peakMb = 0;
    int libraries = 0;  // shared objects mapped at the first frame
    double loaderMs = 0;
};

// The process GNU time started (its only child), once it exists.
pid_t childOf(pid_t parent) {
    std::ifstream in("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    pid_t child = 0;
    in >> child;
    return child;
}

int librariesOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);)
        if (auto at = line.find('/'); at != std::string::npos && line.find(".so", at) != std::string::npos)
            files.insert(line.substr(at));
    return int(files.size());
}

// Runs `args` under GNU time with standard error on a pipe, which is read until the
// process ends; the first-frame line is timed as it arrives.
Start run(std::vector<std::string> args, const std::vector<std::string>& extraEnv = {}) {
    const fs::path peakFile = kDir / "peak.txt";
    args.insert(args.begin(), {"/usr/bin/time", "-f", "%M", "-o", peakFile.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envText(extraEnv);
    for (char** e = environ; *e; ++e) envText.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&fa, pipeFds[0]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    Start s;
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&fa);
    close(pipeFds[1]);
    std::string err, pending;
    char buffer[4096];
    for (ssize_t n; started && (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, size_t(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            const std::string line = pending.substr(0, end);
            if (s.firstMs < 0 && line.find("first frame drawn") != std::string::npos) {
                s.firstMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
                s.libraries = librariesOf(childOf(pid));
            }
            err += line + '\n';
        }
    }
    close(pipeFds[0]);
    int status = -1;
    if (started) waitpid(pid, &status, 0);
    long kb = 0;
    std::ifstream(peakFile) >> kb;
    s.peakMb = double(kb) / 1024.0;
    // GNU time reports its own first; the program's is the last.
    static const std::regex loader("total startup time in dynamic loader: ([0-9]+) cycles");
    for (std::sregex_iterator m(err.begin(), err.end(), loader), end; m != end; ++m)
        s.loaderMs = std::stod((*m)[1]) / tscPerMs();
    s.ok = started && WIFEXITED(status) && WEXITSTATUS(status) == 0 && s.firstMs >= 0 && kb > 0;
    return s;
}

// Software all the way: without SDL_FRAMEBUFFER_ACCELERATION=0 the offscreen driver hands
// the software renderer's frame to the screen through an OpenGL texture, and both programs
// would load Mesa (about 90 MB and 100 ms of either start).
const std::vector<std::string> kOffscreenSoftware = {"SDL_VIDEODRIVER=offscreen", "SDL_RENDER_DRIVER=software",
                                                     "SDL_FRAMEBUFFER_ACCELERATION=0", "SDL_RENDER_VSYNC=0",
                                                     "LD_DEBUG=statistics"};

Start bare() { return run({BARE_START_BINARY}, kOffscreenSoftware); }

// A first start on an empty data folder, up to the menu's first second and a screenshot.
Start game(const fs::path& data) {
    fs::remove_all(data);
    return run({CARSERVICE_BINARY, "--verbose", "--data-dir", data.string(), "--content",
                benchsupport::source("content").string(), "--seconds", "1", "--screenshot", (kDir / "shot.png").string()},
               kOffscreenSoftware);
}

// Min, median and max of one figure of several runs, as counters named `name`_min ...
double spread(benchmark::State& state, const std::string& name, std::vector<Start> runs, double Start::*field) {
    std::vector<double> v;
    for (auto& r : runs) v.push_back(r.*field);
    std::sort(v.begin(), v.end());
    state.counters[name + "_min"] = v.front();
    state.counters[name + "_median"] = v[v.size() / 2];
    state.counters[name + "_max"] = v.back();
    return v[v.size() / 2];
}

void BM_StartOffscreenSoftware(benchmark::State& state) {
    fs::create_directories(kDir);
    double load[3] = {};
    for (auto _ : state) {
        std::vector<Start> bares, games;
        for (int i = 0; i < kRuns; ++i) {
            bares.push_back(bare());
            games.push_back(game(kDir / "data"));
            if (!bares.back().ok || !games.back().ok) {
                state.SkipWithError(!bares.back().ok ? "the bare program did not draw" : "the game did not draw its first frame");
                return;
            }
        }
        const double first = spread(state, "first_ms", games, &Start::firstMs);
        const double bareFirst = spread(state, "bare_first_ms", bares, &Start::firstMs);
        const double peak = spread(state, "peak_mb", games, &Start::peakMb);
        const double barePeak = spread(state, "bare_peak_mb", bares, &Start::peakMb);
        spread(state, "loader_ms", games, &Start::loaderMs);
        spread(state, "bare_loader_ms", bares, &Start::loaderMs);
        state.counters["libraries"] = games.back().libraries;
        state.counters["bare_libraries"] = bares.back().libraries;
        state.counters["first_over_bare"] = first / bareFirst;
        state.counters["peak_over_bare"] = peak / barePeak;
        state.SetLabel(std::string(first <= 3 * bareFirst ? "PASS" : "FAIL") + " first<=3x, " +
                       (peak <= 2 * barePeak ? "PASS" : "FAIL") + " peak<=2x");
    }
    if (getloadavg(load, 3) > 0) state.counters["load_1min"] = load[0];
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("BM_StartOffscreenSoftware", BM_StartOffscreenSoftware)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
