#pragma once
#include "engine/audio/audio_backend.h"

namespace eng {

// How a clip joins where it starts again: its step from the last sample to the first and
// the bend of that join, each against the largest of its own inside the clip. A loop clicks
// when its seam jumps further than the sound ever does between two samples.
struct Seam {
    double jump = 0, largestJump = 0;  // |first - last| against the largest |s[i] - s[i-1]|
    double bend = 0, largestBend = 0;  // the same for the second difference
    bool smooth() const { return jump <= largestJump && bend <= largestBend; }
};
Seam loopSeam(const Clip& clip);

}  // namespace eng
