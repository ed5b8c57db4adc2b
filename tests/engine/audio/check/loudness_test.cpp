/*
 * Checks eng::measureLoudness and eng::loopSeam against signals whose readings can be worked out
 * by hand. The loudness tests build a clip from a function of time and compare its loudness,
 * peaks, DC offset and active time with what the amplitude gives. The seam test builds clips by
 * sample index instead, because there the exact sample at which a clip ends decides the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/audio/check/loop_seam.h"
#include "engine/audio/check/loudness.h"

namespace {

using eng::Clip;
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

Clip wave(double seconds, const std::function<double(double t)>& f) {
    Clip c;
    c.rate = kRate;
    for (size_t i = 0; i < size_t(seconds * kRate); ++i) c.samples.push_back(int16_t(std::lround(f(double(i) / kRate) * 32767)));
    return c;
}
Clip sine(double hz, double amplitude, double seconds) {
    return wave(seconds, [=](double t) { return amplitude * std::sin(kTau * hz * t); });
}

TEST(Loudness, ASineAtTheReferencePitchReadsAsTheLevelStandardSays) {
    // A full-scale 997 Hz sine is -3.01 LUFS by definition of the weighting's offset.
    for (double amplitude : {1.0, 0.5, 0.1}) {
        SCOPED_TRACE(amplitude);
        eng::Loudness l = eng::measureLoudness(sine(997, amplitude, 1), false);
        // Half the amplitude is 20 * log10(0.5) = -6.02 dB, so 0.5 should read -9.03 LUFS and 0.1
        // should read -23.01.
        EXPECT_NEAR(l.lufs, -3.01 + 20 * std::log10(amplitude), 0.15);
        EXPECT_NEAR(l.peakDb, 20 * std::log10(amplitude), 0.05);
        EXPECT_NEAR(l.dcOffset, 0, 1e-4);
        EXPECT_NEAR(l.activeSeconds, 1, 0.02);
    }
    // The ear weighting: a low hum counts for less, the presence range for more.
    double low = eng::measureLoudness(sine(60, 0.5, 1), false).lufs;
    // All three tones share one amplitude, so the differences between them come from the weighting
    // alone.
    double mid = eng::measureLoudness(sine(997, 0.5, 1), false).lufs;
    double high = eng::measureLoudness(sine(3000, 0.5, 1), false).lufs;
    EXPECT_NEAR(low, mid - 3.6, 0.3);
    EXPECT_NEAR(high, mid + 3.1, 0.3);
}

TEST(Loudness, SilenceAroundASoundDoesNotMakeItQuieter) {
    eng::Loudness alone = eng::measureLoudness(sine(997, 0.5, 0.1), false);
    eng::Loudness padded = eng::measureLoudness(
        wave(1, [](double t) { return t >= 0.45 && t < 0.55 ? 0.5 * std::sin(kTau * 997 * t) : 0.0; }), false);
    // The sound fills a tenth of the clip. Averaging over the whole second would lower the reading
    // by 10 dB, far outside this tolerance.
    EXPECT_NEAR(padded.lufs, alone.lufs, 0.7);
    EXPECT_NEAR(padded.activeSeconds, 0.1, 0.03);
    // Shorter than one block is still measured.
    EXPECT_NEAR(eng::measureLoudness(sine(997, 0.5, 0.01), false).lufs, alone.lufs, 1.5);
    // Zero energy may read as a very low number or minus infinity, but NaN would fail the
    // comparison.
    EXPECT_LT(eng::measureLoudness(wave(0.5, [](double) { return 0.0; }), false).lufs, -150);
}

TEST(Loudness, PeaksBetweenSamplesClippingAndDcShow) {
    // A quarter-rate sine sampled at 45 degrees: every sample is at 0.707 of the wave's top.
    Clip between = wave(0.2, [](double t) { return 0.9 * std::sin(kTau * kRate / 4 * t + kTau / 8); });
    eng::Loudness l = eng::measureLoudness(between, true);
    // The samples peak at about -3.9 dB and the wave between them at about -0.9 dB, so a true peak
    // taken from the samples alone would fail.
    EXPECT_NEAR(l.peakDb, 20 * std::log10(0.9 * std::sqrt(0.5)), 0.05);
    EXPECT_NEAR(l.truePeakDb, 20 * std::log10(0.9), 0.3);

    Clip clipped = wave(0.1, [](double t) { return std::clamp(1.5 * std::sin(kTau * 200 * t), -1.0, 1.0); });
    // The sine is cut wherever it passes two thirds of its height, which is over half of the 4410
    // samples.
    EXPECT_GT(eng::measureLoudness(clipped, false).fullScaleSamples, 100);
    EXPECT_EQ(eng::measureLoudness(sine(200, 0.99, 0.1), false).fullScaleSamples, 0);

    Clip offset = wave(0.5, [](double t) { return 0.1 + 0.3 * std::sin(kTau * 200 * t); });
    // Half a second holds 100 whole periods of 200 Hz, so the sine averages to zero and only the
    // 0.1 is left.
    EXPECT_NEAR(eng::measureLoudness(offset, false).dcOffset, 0.1, 0.002);
}

TEST(LoopSeam, WholePeriodsJoinWhileAHalfPeriodOrARampClicks) {
    auto samples = [](size_t count, const std::function<double(size_t)>& f) {
        Clip c;
        for (size_t i = 0; i < count; ++i) c.samples.push_back(int16_t(std::lround(f(i) * 32767)));
        return c;
    };
    auto period100 = [](size_t i) { return 0.5 * std::sin(kTau * double(i) / 100); };
    struct Case {
        const char* what;
        Clip clip;
        bool smooth;
    };
    // The 4350-sample clip ends at about 0.031 and restarts at 0, a step no larger than others in
    // the wave, so only the bend gives it away: the slope flips from falling to rising. The ramp
    // falls from about 0.5 to 0 where its other steps are 1 / 8800, so there the jump shows.
    const Case cases[] = {
        {"44 whole periods", samples(4400, period100), true},
        {"half a period short: the wave turns back at the seam", samples(4350, period100), false},
        {"a rising ramp drops at the seam", samples(4400, [](size_t i) { return double(i) / 8800; }), false},
    };
    for (const Case& c : cases) {
        eng::Seam seam = eng::loopSeam(c.clip);
        EXPECT_EQ(seam.smooth(), c.smooth) << c.what << ": jump " << seam.jump << " / " << seam.largestJump << ", bend "
                                           << seam.bend << " / " << seam.largestBend;
    }
}

}  // namespace
