#pragma once
#include <cstddef>
#include <cstdint>

namespace eng {

// A voice's gain on its way to a target, moved by the same small step every frame (one
// sample of each channel), so a loop that starts mid-wave or a sound stopped halfway fades
// instead of jumping.
struct GainRamp {
    float gain = 1, target = 1;
    float step = 1;  // per frame; 1 jumps at once

    // Fades over `seconds` at `rate` frames a second.
    static float stepFor(double seconds, int rate) { return seconds > 0 && rate > 0 ? float(1 / (seconds * rate)) : 1.f; }
    // Scales `frames` interleaved frames of `channels` samples in place.
    void apply(int16_t* samples, size_t frames, int channels);
};

}  // namespace eng
