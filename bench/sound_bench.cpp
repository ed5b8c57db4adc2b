// Synthesis of the game's sounds: every recipe of content/sounds/sounds.json made once on
// one thread (what a whole road costs the mixer's thread at least), and each piece of the
// music alone (the longest waits of a first play). CARSERVICE_SOUNDS names another
// sounds.json to compare with.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/audio/sound_bank.h"
#include "support/road.h"

namespace {

std::filesystem::path soundsFile() {
    const char* other = std::getenv("CARSERVICE_SOUNDS");
    return other ? std::filesystem::path(other) : benchsupport::source("content/sounds/sounds.json");
}

void BM_SynthesiseEverySound(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        eng::SoundBank bank;
        if (!bank.load(soundsFile()).empty()) {
            state.SkipWithError("sounds.json does not load cleanly");
            return;
        }
        samples = 0;
        for (const std::string& name : bank.names()) samples += bank.find(name)->samples.size();
    }
    state.counters["samples"] = double(samples);
    state.counters["audio_s"] = double(samples) / 44100;
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);

// One piece of the music: the longest wait of a first play, should the scene before not
// have had it made yet when its scene loads.
void BM_SynthesiseTheMusic(benchmark::State& state, const char* piece) {
    for (auto _ : state) {
        eng::SoundBank bank;
        bank.load(soundsFile());
        benchmark::DoNotOptimize(bank.find(piece));
    }
}
BENCHMARK_CAPTURE(BM_SynthesiseTheMusic, menu, "music")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseTheMusic, stations, "music_stations")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SynthesiseTheMusic, showcase, "music_showcase")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
