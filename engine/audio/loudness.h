#pragma once
#include "engine/audio/audio_backend.h"

namespace eng {

// What a synthesised clip measures, in the units a mixing desk shows.
struct Loudness {
    double peakDb = -200;      // largest sample, dBFS
    double truePeakDb = -200;  // largest value between samples (4x oversampled), dBTP
    // K-weighted loudness of the part that sounds, LUFS: the ear's weighting of the level
    // standard, over 20 ms blocks gated like that standard (see docs/sound.md).
    double lufs = -200;
    double activeSeconds = 0;   // how much of the clip passed the gate
    double dcOffset = 0;        // mean sample, a fraction of full scale
    int fullScaleSamples = 0;   // samples at or past full scale: clipped
};

// A loop is measured as it plays: the filters and the oversampler see its end run on into
// its start.
Loudness measureLoudness(const Clip& clip, bool loop);

// How a clip joins where it starts again: its step from the last sample to the first and
// the bend of that join, each against the largest of its own inside the clip. A loop clicks
// when its seam jumps further than the sound ever does between two samples.
struct Seam {
    double jump = 0, largestJump = 0;  // |first - last| against the largest |s[i] - s[i-1]|
    double bend = 0, largestBend = 0;  // the same for the second difference
    bool smooth() const { return jump <= largestJump && bend <= largestBend; }
};
Seam loopSeam(const Clip& clip);

double toDb(double amplitude);

}  // namespace eng
