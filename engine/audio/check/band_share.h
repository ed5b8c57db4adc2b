#pragma once
#include "engine/audio/audio_backend.h"

namespace eng {

enum class Side { Below, Above };

// The share (0..1) of a clip's energy below or above `hz`: what passes an 8th-order
// Butterworth low-pass or high-pass there, against the whole. The two sides of one split
// add up to the whole: a tone at the split counts half on each, one an octave away next to
// nothing on the far side.
// A loop is filtered as it plays, round into its start; a one-shot rings out into silence.
double bandShare(const Clip& clip, bool loop, Side side, double hz);

}  // namespace eng
