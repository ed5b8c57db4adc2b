#include "engine/audio/loudness.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {
namespace {

constexpr double kPi = 3.141592653589793;

// One second-order section, transposed direct form II.
struct Biquad {
    double b0, b1, b2, a1, a2;  // normalised by a0
    double z1 = 0, z2 = 0;
    double step(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// The level standard's ear weighting (a +4 dB shelf above about 1.7 kHz, where ears are
// most sensitive, and a high-pass below about 38 Hz), designed for any sample rate by the
// bilinear transform of the analogue filters behind its published 48 kHz coefficients
// (which this reproduces exactly at 48 kHz).
std::pair<Biquad, Biquad> kWeighting(int rate) {
    const double shelfGain = 3.999843853973347, shelfHz = 1681.974450955533, shelfQ = 0.7071752369554196;
    const double passHz = 38.13547087602444, passQ = 0.5003270373238773;

    double k = std::tan(kPi * shelfHz / rate);
    const double vh = std::pow(10.0, shelfGain / 20), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1 + k / shelfQ + k * k;
    Biquad shelf{(vh + vb * k / shelfQ + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / shelfQ + k * k) / a0,
                 2 * (k * k - 1) / a0, (1 - k / shelfQ + k * k) / a0};

    k = std::tan(kPi * passHz / rate);
    a0 = 1 + k / passQ + k * k;
    Biquad pass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / passQ + k * k) / a0};
    return {shelf, pass};
}

double sample(const Clip& clip, long i, bool loop) {
    const long n = long(clip.samples.size());
    if (loop) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return 0;
    return clip.samples[size_t(i)] / 32768.0;
}

// Windowed-sinc interpolation at three points between each pair of samples: a peak that a
// digital-to-analogue converter would reach between samples shows here.
double truePeak(const Clip& clip, bool loop) {
    constexpr int kHalf = 8, kPhases = 4;
    double taps[kPhases][2 * kHalf];
    for (int p = 1; p < kPhases; ++p) {
        double frac = double(p) / kPhases;
        for (int k = 0; k < 2 * kHalf; ++k) {
            double x = double(k - kHalf + 1) - frac;  // from the point i + frac to sample i + k - kHalf + 1
            double window = 0.5 + 0.5 * std::cos(kPi * x / kHalf);
            taps[p][k] = (std::sin(kPi * x) / (kPi * x)) * window;
        }
    }
    double most = 0;
    const long n = long(clip.samples.size());
    for (long i = 0; i < n; ++i) {
        most = std::max(most, std::fabs(clip.samples[size_t(i)] / 32768.0));
        if (!loop && i + 1 >= n) break;
        for (int p = 1; p < kPhases; ++p) {
            double v = 0;
            for (int k = 0; k < 2 * kHalf; ++k) v += taps[p][k] * sample(clip, i + k - kHalf + 1, loop);
            most = std::max(most, std::fabs(v));
        }
    }
    return most;
}

double lufsOf(double meanSquare) { return meanSquare > 0 ? -0.691 + 10 * std::log10(meanSquare) : -200; }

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
    out.truePeakDb = toDb(truePeak(clip, loop));

    auto weighting = kWeighting(clip.rate);
    Biquad& shelf = weighting.first;
    Biquad& pass = weighting.second;
    auto weigh = [&](size_t i) { return pass.step(shelf.step(clip.samples[i] / 32768.0)); };
    if (loop)  // the filters start the measured pass with the loop's own end in them
        for (size_t i = 0; i < n; ++i) weigh(i);
    std::vector<double> squared(n);
    for (size_t i = 0; i < n; ++i) {
        double w = weigh(i);
        squared[i] = w * w;
    }

    // The standard gates 400 ms blocks; a tap lasts less than that, so the blocks here are
    // 20 ms long, overlapping by half. Clips shorter than one block are one block.
    const size_t block = std::min(n, size_t(std::lround(0.02 * clip.rate)));
    const size_t hop = std::max<size_t>(1, block / 2);
    std::vector<double> blocks;
    for (size_t start = 0; loop ? start < n : start + block <= n; start += hop) {
        double e = 0;
        for (size_t k = 0; k < block; ++k) e += squared[(start + k) % n];
        blocks.push_back(e / double(block));
    }
    auto gatedMean = [&](double gate, size_t* count) {
        double e = 0;
        size_t c = 0;
        for (double b : blocks)
            if (lufsOf(b) > gate) e += b, ++c;
        if (count) *count = c;
        return c ? e / double(c) : 0.0;
    };
    const double absolute = gatedMean(-70, nullptr);
    size_t active = 0;
    const double relative = gatedMean(std::max(-70.0, lufsOf(absolute) - 10), &active);
    out.lufs = lufsOf(relative);
    out.activeSeconds = double(active * hop) / clip.rate;
    return out;
}

Seam loopSeam(const Clip& clip) {
    Seam seam;
    const size_t n = clip.samples.size();
    if (n < 3) return seam;
    auto at = [&](long i) { return double(clip.samples[size_t((i % long(n) + long(n)) % long(n))]); };
    for (long i = 1; i < long(n); ++i) seam.largestJump = std::max(seam.largestJump, std::fabs(at(i) - at(i - 1)));
    for (long i = 2; i < long(n); ++i)
        seam.largestBend = std::max(seam.largestBend, std::fabs(at(i) - 2 * at(i - 1) + at(i - 2)));
    seam.jump = std::fabs(at(0) - at(-1));
    // Both bends that straddle the seam.
    seam.bend = std::max(std::fabs(at(0) - 2 * at(-1) + at(-2)), std::fabs(at(1) - 2 * at(0) + at(-1)));
    return seam;
}

}  // namespace eng
