#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/gain_ramp.h"

namespace {

// Stereo frames of a constant level, so what is left of it is the gain.
std::vector<int16_t> level(size_t frames, int16_t value = 20000) { return std::vector<int16_t>(frames * 2, value); }

TEST(GainRamp, FadesInAndOutByEvenStepsAndHolds) {
    struct Case {
        float from, to;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{0.5f, 0}}) {
        SCOPED_TRACE(c.from);
        eng::GainRamp ramp{c.from, c.to, eng::GainRamp::stepFor(0.001, 44100)};  // 44 frames
        std::vector<int16_t> out = level(100);
        ramp.apply(out.data(), 50, 2);
        ramp.apply(out.data() + 100, 50, 2);  // a second mixer buffer goes on where the first ended
        for (size_t f = 1; f < 100; ++f) {
            EXPECT_EQ(out[2 * f], out[2 * f + 1]);                               // both channels alike
            EXPECT_LE(std::abs(out[2 * f] - out[2 * f - 2]), 20000 / 44 + 2);  // never a jump
        }
        EXPECT_NEAR(out[2 * 99], 20000 * c.to, 1);  // arrived and held
        EXPECT_EQ(ramp.gain, c.to);
    }
}

TEST(GainRamp, AVoiceAtFullIsLeftUntouched) {
    eng::GainRamp ramp;
    std::vector<int16_t> out = level(10, -32768);
    ramp.apply(out.data(), 10, 2);
    EXPECT_EQ(out, level(10, -32768));
}

}  // namespace
