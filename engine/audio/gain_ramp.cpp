/*
 * Scales interleaved 16-bit samples in place, moving the gain one step before each frame and
 * keeping it for the next call.
 */
#include "engine/audio/gain_ramp.h"

#include <algorithm>
#include <cmath>

namespace eng {

void GainRamp::apply(int16_t* samples, size_t frames, int channels) {
    if (gain == 1 && target == 1) return;  // the common case: a voice playing at full
    for (size_t f = 0; f < frames; ++f) {
        // The clamp lands exactly on the target: 0.95 with step 0.1 towards 1 gives 1.
        gain = gain < target ? std::min(target, gain + step) : std::max(target, gain - step);
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[f * size_t(channels) + size_t(c)];
            s = int16_t(std::lround(float(s) * gain));
        }
    }
}

}  // namespace eng
