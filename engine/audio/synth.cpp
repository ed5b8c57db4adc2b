#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr double kTau = 6.283185307179586;

// xorshift32: tiny, and the same stream on every platform, unlike std distributions.
struct NoiseSource {
    uint32_t state;
    explicit NoiseSource(uint32_t seed) : state(seed ? seed : 0x6D2B79F5u) {}
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state) / 2147483648.f - 1.f;
    }
};

// Softens the jump of a naive square or saw so high notes do not alias into a buzz.
double polyBlep(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

double wrap01(double x) { return x - std::floor(x); }

// Every waveform starts at zero so notes without an attack do not click in.
double oscillate(Waveform wave, double phase, double step, NoiseSource& noise) {
    switch (wave) {
    case Waveform::Sine: return std::sin(kTau * phase);
    case Waveform::Square:
        return (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, step) - polyBlep(wrap01(phase + 0.5), step);
    case Waveform::Triangle:
        return phase < 0.25 ? 4 * phase : phase < 0.75 ? 2 - 4 * phase : 4 * phase - 4;
    case Waveform::Saw: {
        double p = wrap01(phase + 0.5);
        return 2 * p - 1 - polyBlep(p, step);
    }
    case Waveform::Noise: return noise.next();
    }
    return 0;
}

// Pitch and cutoff sweeps move evenly in octaves, which is how ears hear them.
double sweep(double from, double to, double x) {
    if (from == to) return from;
    if (from > 0 && to > 0) return from * std::pow(to / from, x);
    return from + (to - from) * x;
}

// Every note fades in and out over at least this long (about 44 samples), so no note
// starts or stops with a click, whatever its recipe says.
constexpr double kShortestFade = 0.001;

double envelope(const SoundLayer& l, double t, double length, bool bed) {
    double a = bed ? 0 : std::max(l.attack, kShortestFade), d = l.decay, r = bed ? 0 : std::max(l.release, kShortestFade);
    double phases = a + d + r;
    if (phases > length) {
        double scale = length / phases;
        a *= scale, d *= scale, r *= scale;
    }
    double level = t < a ? t / a : t < a + d ? 1 - (1 - l.sustain) * (t - a) / d : l.sustain;
    if (r > 0 && t > length - r) level *= std::max(0.0, (length - t) / r);
    return level;
}

// Where a loop of `samples` wraps round, and how a bed (a note sounding through the whole
// loop with no fade of its own) crosses its seam: it plays on past the end for `crossfade`
// samples, and that run-on fades out over the loop's first samples while the bed's own
// start fades in, so its end flows into its start.
struct LoopSeam {
    size_t samples = 0;  // 0: not a loop
    size_t crossfade = 0;
};

// The pair of weights for a crossfade position x in [0, 1): equal power for noise, whose
// two sides do not line up, equal gain for tones, whose periods do.
std::pair<double, double> crossfadeWeights(Waveform wave, double x) {
    if (wave == Waveform::Noise) return {std::sin(kTau / 4 * x), std::cos(kTau / 4 * x)};
    return {x, 1 - x};
}

bool isBed(const SoundLayer& l, const Note& n, int rate, LoopSeam seam) {
    return seam.samples > 0 && std::lround(n.start * rate) == 0 && size_t(std::lround(n.duration * rate)) == seam.samples &&
           l.attack == 0 && l.release == 0;
}

// A bed's pitch and wobbles are nudged to a whole number of cycles in the loop (by half a
// cycle over the loop at most), so its run-on lines up with its start and the crossfade has
// nothing to cancel.
void fitToLoop(SoundLayer& l, Note& n, double loopSeconds) {
    auto whole = [&](double hz) { return hz > 0 ? std::max(1.0, std::round(hz * loopSeconds)) / loopSeconds : hz; };
    n.freq = whole(n.freq);
    n.freqEnd = whole(n.freqEnd);
    l.vibrato.rate = whole(l.vibrato.rate);
    l.tremolo.rate = whole(l.tremolo.rate);
}

void renderNote(const SoundLayer& l, const Note& n, bool bed, NoiseSource& noise, int rate, LoopSeam seam,
                std::vector<float>& mix) {
    const size_t first = size_t(std::lround(n.start * rate));
    const size_t count = size_t(std::lround(n.duration * rate));
    const size_t runOn = bed ? seam.crossfade : 0;
    // The envelope ends on the note's last sample, so a fade out lands on silence.
    const double fadeLength = double(count > 1 ? count - 1 : count) / rate;
    // The one-pole filter's step for a cutoff; worked out once when the cutoff holds.
    auto smoothing = [rate](double cutoff) { return 1 - std::exp(-kTau * cutoff / rate); };
    const bool sweeping = l.lowpass != l.lowpassEnd;
    const double steady = smoothing(l.lowpass);
    double phase = 0, filtered = 0;
    for (size_t i = 0; i < count + runOn; ++i) {
        size_t at = first + i;
        if (at >= mix.size()) {
            if (!seam.samples) break;
            at %= mix.size();
        }
        const double t = double(i) / rate;
        const double x = std::min(1.0, double(i) / double(count));
        double freq = sweep(n.freq, n.freqEnd, x);
        if (l.vibrato.depth > 0) freq *= std::exp2(l.vibrato.depth * std::sin(kTau * l.vibrato.rate * t) / 12);
        const double step = std::min(freq / rate, 0.5);
        double s = oscillate(l.wave, phase, std::max(step, 1e-9), noise);
        phase = wrap01(phase + step);
        if (l.lowpass > 0) {
            filtered += (sweeping ? smoothing(sweep(l.lowpass, l.lowpassEnd, x)) : steady) * (s - filtered);
            s = filtered;
        }
        double amp = l.volume * envelope(l, t, fadeLength, bed);
        if (l.tremolo.depth > 0) amp *= 1 - l.tremolo.depth * (0.5 - 0.5 * std::cos(kTau * l.tremolo.rate * t));
        if (bed && i < runOn) amp *= crossfadeWeights(l.wave, double(i) / double(runOn)).first;
        if (bed && i >= count) amp *= crossfadeWeights(l.wave, double(i - count) / double(runOn)).second;
        mix[at] += float(s * amp);
    }
}

// Unity below the knee, then a tanh curve that approaches the ceiling but never reaches it.
float softLimit(float x) {
    constexpr float knee = 0.7f, ceiling = 0.97f, room = ceiling - knee;
    float m = std::fabs(x);
    if (m <= knee) return x;
    return std::copysign(knee + room * std::tanh((m - knee) / room), x);
}

}  // namespace

Clip synthesize(const SoundRecipe& recipe, int rate) {
    Clip clip;
    clip.rate = rate;
    if (rate <= 0) return clip;
    std::vector<float> mix(size_t(std::lround(recipe.seconds() * rate)), 0.f);
    if (mix.empty()) return clip;
    LoopSeam seam;
    if (recipe.loop) seam = {mix.size(), std::min(mix.size() / 4, size_t(0.05 * rate))};
    for (const SoundLayer& layer : recipe.layers) {
        NoiseSource noise(layer.seed);
        for (Note note : layer.notes()) {
            if (!isBed(layer, note, rate, seam)) {
                renderNote(layer, note, false, noise, rate, seam, mix);
                continue;
            }
            SoundLayer bed = layer;
            fitToLoop(bed, note, double(seam.samples) / rate);
            renderNote(bed, note, true, noise, rate, seam, mix);
        }
    }
    clip.samples.reserve(mix.size());
    for (float s : mix) clip.samples.push_back(int16_t(std::lround(softLimit(s * float(recipe.volume)) * 32767.f)));
    return clip;
}

}  // namespace eng
