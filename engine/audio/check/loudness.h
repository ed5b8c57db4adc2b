#pragma once
#include "engine/audio/audio_backend.h"

namespace eng {

// What a synthesised clip measures, in the units a mixing desk shows.
struct Loudness {
    double peakDb = -200;      // largest sample, dBFS
    double truePeakDb = -200;  // largest value between samples (4x oversampled), dBTP
    // K-weighted loudness of the part that sounds, LUFS: the level standard's ear weighting
    // over 20 ms blocks, gated as the standard gates its blocks (see docs/sound.md).
    double lufs = -200;
    double activeSeconds = 0;   // how much of the clip passed the gate
    double dcOffset = 0;        // mean sample, a fraction of full scale
    int fullScaleSamples = 0;   // samples at or past full scale: clipped
};

// Measured with libebur128. A loop is measured as it plays: the weighting filters and the
// oversampler see its end run on into its start. Never throws; an empty clip, one the
// library cannot take, or any clip when the library cannot be loaded reads as silence.
Loudness measureLoudness(const Clip& clip, bool loop);

double toDb(double amplitude);

}  // namespace eng
