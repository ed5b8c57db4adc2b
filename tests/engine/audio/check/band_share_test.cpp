/*
 * Checks how much of a clip's energy eng::bandShare finds on one side of a split frequency, as a
 * share from 0 to 1. Clips are synthesised from a function of time, and the measured share is
 * compared with one worked out from the amplitudes. The boolean argument says whether the clip is
 * judged as a loop or as played once; the tone and mix cases run both ways.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/check/band_share.h"

namespace {

using eng::Side;
constexpr int kRate = 44100;
constexpr double kTau = 6.283185307179586;

eng::Clip wave(double seconds, const std::function<double(double t)>& f) {
    eng::Clip c;
    c.rate = kRate;
    // f has to stay within -1..1, since 1.0 already becomes 32767, the largest int16_t.
    for (size_t i = 0; i < size_t(seconds * kRate); ++i) c.samples.push_back(int16_t(std::lround(f(double(i) / kRate) * 32767)));
    return c;
}
auto tone(double hz) {
    return [hz](double t) { return 0.5 * std::sin(kTau * hz * t); };
}

TEST(BandShare, TonesFallOnTheirSideOfTheSplitAndMixesShareByEnergy) {
    struct Case {
        const char* what;
        std::function<double(double)> f;
        Side side;
        double split, share;
    };
    // Energy goes with amplitude squared: in the last case 0.25² = 0.0625 lies below the split and
    // 0.433² = 0.1875 above it, so the share is 0.0625 / 0.25 = 0.25.
    const Case cases[] = {
        {"a hum below 250 Hz", tone(80), Side::Below, 250, 1},
        {"a voice above it", tone(1000), Side::Below, 250, 0},
        {"a tone on the split, half and half", tone(250), Side::Below, 250, 0.5},
        {"a hiss tone above 8 kHz", tone(12000), Side::Above, 8000, 1},
        {"a whistle under it", tone(4000), Side::Above, 8000, 0},
        {"equal parts hum and voice", [](double t) { return tone(80)(t) + tone(1000)(t); }, Side::Below, 250, 0.5},
        {"a hum with three times its energy in the voice",
         [](double t) { return 0.25 * std::sin(kTau * 80 * t) + 0.433 * std::sin(kTau * 1000 * t); }, Side::Below, 250,
         0.25},
    };
    for (const Case& c : cases) {
        eng::Clip clip = wave(1, c.f);
        EXPECT_NEAR(eng::bandShare(clip, true, c.side, c.split), c.share, 0.02) << c.what << ", as a loop";
        EXPECT_NEAR(eng::bandShare(clip, false, c.side, c.split), c.share, 0.03) << c.what << ", once";
    }
}

TEST(BandShare, AShortKnockIsCountedWholeAndNothingReadsAsNothing) {
    // A 30 ms thump: the filter's ringing after the last sample is part of its energy.
    EXPECT_NEAR(eng::bandShare(wave(0.03, tone(100)), false, Side::Below, 250), 1, 0.05);
    // With no energy at all the share would be 0 / 0; the exact comparison fails on NaN, so 0 has
    // to be returned outright.
    EXPECT_EQ(eng::bandShare(eng::Clip{}, false, Side::Below, 250), 0);
    EXPECT_EQ(eng::bandShare(wave(0.5, [](double) { return 0.0; }), true, Side::Above, 8000), 0);
    EXPECT_EQ(eng::bandShare(wave(0.5, tone(100)), true, Side::Above, 30000), 0);  // past the highest pitch
}

}  // namespace
