/*
 * Measures the wrap from a clip's last sample to its first with the same first and second
 * differences it takes inside the clip.
 */
#include "engine/audio/check/loop_seam.h"

#include <algorithm>
#include <cmath>

namespace eng {

Seam loopSeam(const Clip& clip) {
    Seam seam;
    const size_t n = clip.samples.size();
    // Too short for an inside bend and a seam to compare: the zeros returned count as smooth.
    if (n < 3) return seam;
    // Wraps both ways: with n = 5, at(-1) reads sample 4.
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
