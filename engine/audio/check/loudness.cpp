#include "engine/audio/check/loudness.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/check/ebur128_library.h"

namespace eng {
namespace {

struct FreeMeter {
    void operator()(ebur128_state* st) const { Ebur128Library::get()->destroy(&st); }
};
using Meter = std::unique_ptr<ebur128_state, FreeMeter>;

double lufsOf(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }
double meanSquareOf(double lufs) { return std::isfinite(lufs) ? std::pow(10.0, (lufs + 0.691) / 10) : 0; }

// Feeds a clip to the meter as it plays: a one-shot once, then silence; a loop round and
// round, so the meter's filters never see an edge that the player does not hear.
class Feed {
public:
    Feed(const Ebur128Library& lib, ebur128_state* st, const Clip& clip, bool loop)
        : lib_(lib), st_(st), clip_(clip), loop_(loop) {}
    // Plays on until `frames` frames have gone in, counted from the clip's start.
    void to(size_t frames) {
        const size_t n = clip_.samples.size();
        while (fed_ < frames) {
            const size_t at = fed_ % n;
            const size_t count = std::min(frames - fed_, n - at);
            if (loop_ || fed_ < n) lib_.add_frames_short(st_, clip_.samples.data() + at, count);
            else silence(count);
            fed_ += count;
        }
    }

private:
    void silence(size_t frames) {
        const std::vector<short> zeros(frames, 0);
        lib_.add_frames_short(st_, zeros.data(), zeros.size());
    }

    const Ebur128Library& lib_;
    ebur128_state* st_;
    const Clip& clip_;
    bool loop_;
    size_t fed_ = 0;
};

// The standard gates 400 ms blocks, which is what the library's integrated loudness does;
// a tap lasts 85 ms, so the blocks here are the library's 20 ms windows, half-overlapping,
// and they are gated as the standard gates its own: absolute at -70 LUFS, then 10 LU under
// the mean of what passed. Silence around a sound does not make it read quieter.
struct Gated {
    double lufs = -200;
    size_t blocks = 0;
};
Gated gate(const std::vector<double>& blocks) {
    auto mean = [&](double threshold, size_t* count) {
        double sum = 0;
        size_t passed = 0;
        for (double b : blocks)
            if (lufsOf(b) > threshold) sum += b, ++passed;
        if (count) *count = passed;
        return passed ? sum / double(passed) : 0.0;
    };
    Gated out;
    const double absolute = mean(-70, nullptr);
    out.lufs = lufsOf(mean(std::max(-70.0, lufsOf(absolute) - 10), &out.blocks));
    return out;
}

}  // namespace

double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

Loudness measureLoudness(const Clip& clip, bool loop) {
    Loudness out;
    const size_t n = clip.samples.size();
    if (n == 0 || clip.rate <= 0) return out;

    int most = 0;
    double sum = 0;
    for (int16_t s : clip.samples) {
        most = std::max(most, std::abs(int(s)));
        out.fullScaleSamples += s >= 32767 || s <= -32767;
        sum += s;
    }
    out.peakDb = toDb(most / 32768.0);
    out.dcOffset = sum / double(n) / 32768.0;

    const Ebur128Library* lib = Ebur128Library::get();
    if (!lib) return out;
    Meter meter(lib->init(1, (unsigned long)clip.rate, EBUR128_MODE_M | EBUR128_MODE_TRUE_PEAK));
    if (!meter) return out;
    Feed feed(*lib, meter.get(), clip, loop);
    const size_t rate = size_t(clip.rate);
    // A loop starts the measured pass with its own end in the filters.
    if (loop) feed.to(n);
    const size_t start = loop ? n : 0;
    // Clips shorter than one block are one block (whole milliseconds, as the library counts).
    const unsigned long windowMs = (unsigned long)std::clamp<size_t>(n * 1000 / rate, 1, 20);
    const size_t block = rate * windowMs / 1000, hop = std::max<size_t>(1, block / 2);
    std::vector<double> blocks;
    for (size_t at = 0; loop ? at < n : at + block <= std::max(n, block); at += hop) {
        feed.to(start + at + block);
        double lufs = -HUGE_VAL;
        lib->loudness_window(meter.get(), windowMs, &lufs);
        blocks.push_back(meanSquareOf(lufs));
    }
    const Gated gated = gate(blocks);
    out.lufs = gated.lufs;
    out.activeSeconds = double(gated.blocks * hop) / double(rate);

    // The oversampler's taps reach past the last sample: a loop plays on into its start, a
    // one-shot into silence.
    feed.to(start + std::max(n, block) + rate / 100);
    double truePeak = 0;
    lib->true_peak(meter.get(), 0, &truePeak);
    out.truePeakDb = toDb(std::max(truePeak, most / 32768.0));
    return out;
}

}  // namespace eng
