#pragma once
// libebur128, opened by the sound check's first loudness measurement and not before: only
// --check-sounds measures loudness, so a game's start never loads it.
#include <ebur128.h>

namespace eng {

struct Ebur128Library {
    decltype(&ebur128_init) init;
    decltype(&ebur128_destroy) destroy;
    decltype(&ebur128_add_frames_short) add_frames_short;
    decltype(&ebur128_loudness_window) loudness_window;
    decltype(&ebur128_true_peak) true_peak;

    // The library, opened once for the process; null when it cannot be loaded.
    static const Ebur128Library* get();
};

}  // namespace eng
