#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/sound_recipe.h"

namespace eng {

// The levels every sound of the game is held to, so that no sound jumps out of the mix and
// a loud one never clips.
struct LevelRange {
    double lowest, highest;  // LUFS
};
LevelRange levelRange(SoundKind kind);
constexpr double kTruePeakCeiling = -1.0;  // dBTP; headroom for the mixer's sum of voices
constexpr double kMostDc = 0.005;          // of full scale
constexpr double kEdgeLevel = 0.01;        // first and last sample of a one-shot, of full scale
// The two ends of the spectrum. A phone's or tablet's speaker plays little below 250 Hz, so
// what a sound has there is lost on one; the top octaves tire young ears and carry nothing
// a child listens for.
constexpr double kLowSplit = 250, kHighSplit = 8000;  // Hz
constexpr double kMostLow = 0.40, kMostHigh = 0.25;   // of a sound's energy
// The beds under the play (music, the car's engine) as the scenes play them: none more
// than this above another, so the engine never drowns the music.
constexpr double kMostBedSpread = 3.0;  // dB

struct SoundCheckReport {
    std::vector<std::string> lines;   // one per sound: its measurements
    std::vector<std::string> uses;    // one per audio source of a scene: its sound as played
    std::vector<std::string> faults;  // "NAME: what is wrong"
    int sounds = 0;
};

// Synthesises every sound of a content folder's sounds/sounds.json and measures it against
// the ranges above: loudness, true peak, clipped samples, DC, the spectrum's two ends, clicks
// at a one-shot's ends and at a loop's seam; then lists where the scenes play each one and
// how loud that comes out, and holds the beds as played together.
SoundCheckReport checkSounds(const std::filesystem::path& contentDir);

}  // namespace eng
