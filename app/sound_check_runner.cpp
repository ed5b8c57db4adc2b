/*
 * Runs the sound checker over the content folder and prints its limits, then its findings, then a
 * count; the faults found decide the result.
 */
#include <cstdio>
#include <iostream>

#include "app/runners.h"
#include "engine/audio/check/sound_check.h"

namespace app {

int runSoundCheck(const Options& options) {
    eng::SoundCheckReport report = eng::checkSounds(options.content);
    const eng::LevelRange effect = eng::levelRange(eng::SoundKind::Effect);
    const eng::LevelRange background = eng::levelRange(eng::SoundKind::Background);
    std::printf("loudness (libebur128): K-weighted LUFS over the part that sounds; effects %.0f..%.0f, "
                "background %.0f..%.0f; true peak at most %.1f dBTP\n",
                effect.lowest, effect.highest, background.lowest, background.highest, eng::kTruePeakCeiling);
    // The shares are fractions and the splits are in Hz, so they are scaled for print: 0.25 would
    // show as 25 %, 8000 as 8 kHz.
    std::printf("spectrum: at most %.0f %% of a sound's energy below %.0f Hz, at most %.0f %% above %.0f kHz; "
                "beds as played within %.0f dB of each other\n",
                100 * eng::kMostLow, eng::kLowSplit, 100 * eng::kMostHigh, eng::kHighSplit / 1000,
                eng::kMostBedSpread);
    // Follows the printf text in order only while cout stays synchronised with stdio, the default.
    for (auto& l : report.lines) std::cout << l << '\n';
    std::cout << "where the scenes play them:\n";
    for (auto& u : report.uses) std::cout << "  " << u << '\n';
    for (auto& f : report.faults) std::cout << f << '\n';
    std::cout << report.sounds << " sounds checked, " << report.faults.size() << " faults\n";
    // One fault is enough for 1; the browser build's version returns 2, for a check that never
    // ran.
    return report.faults.empty() ? 0 : 1;
}

}  // namespace app
