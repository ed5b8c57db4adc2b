/*
 * Synthesises and measures the sounds in the bank, then lists where the scenes use them. Each
 * sound gives one line of figures plus a fault for each limit it breaks, and its loudness is kept
 * by name. The second pass looks that loudness up for each use and adds the source's volume to it,
 * so it must run after the first.
 */
#include "engine/audio/sound_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/audio/loudness.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_uses.h"

namespace eng {
namespace {

// Text past 255 characters is cut off, not overrun.
std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

const char* kindName(SoundKind kind) { return kind == SoundKind::Background ? "background" : "effect"; }

}  // namespace

// Both ends are allowed: an effect at exactly -14 LUFS passes, as the comparisons in checkSounds
// are strict.
LevelRange levelRange(SoundKind kind) {
    return kind == SoundKind::Background ? LevelRange{-26, -22} : LevelRange{-18, -14};
}

SoundCheckReport checkSounds(const std::filesystem::path& contentDir) {
    SoundCheckReport report;
    SoundBank bank;
    // Faults in the file do not end the check; the sounds that did load are still measured.
    for (std::string& e : bank.load(contentDir / "sounds" / "sounds.json")) report.faults.push_back(std::move(e));
    std::map<std::string, double, std::less<>> loudness;
    for (const std::string& name : bank.names()) {
        // The names come from the bank itself, so neither lookup gives null. find is what makes
        // the clip.
        const SoundRecipe& recipe = *bank.recipe(name);
        const Clip& clip = *bank.find(name);
        const Loudness l = measureLoudness(clip, recipe.loop);
        const LevelRange range = levelRange(recipe.kind);
        loudness[name] = l.lufs;
        ++report.sounds;
        auto fault = [&](const std::string& what) { report.faults.push_back(name + ": " + what); };

        std::string line = format("%-10s %-10s %-4s %5.2f s  peak %6.1f dBFS  true peak %6.1f dBTP  %6.1f LUFS",
                                  name.c_str(), kindName(recipe.kind), recipe.loop ? "loop" : "once",
                                  clip.seconds(), l.peakDb, l.truePeakDb, l.lufs);
        if (l.fullScaleSamples > 0) fault(format("%d samples at full scale (clipped)", l.fullScaleSamples));
        if (l.truePeakDb > kTruePeakCeiling)
            fault(format("true peak %.1f dBTP is above the %.1f dBTP ceiling", l.truePeakDb, kTruePeakCeiling));
        if (l.lufs < range.lowest || l.lufs > range.highest)
            fault(format("loudness %.1f LUFS is outside %s range %.0f..%.0f LUFS", l.lufs, kindName(recipe.kind),
                         range.lowest, range.highest));
        if (std::fabs(l.dcOffset) > kMostDc) fault(format("DC offset %.4f of full scale", l.dcOffset));
        // A loop is judged by how its end meets its start, a one-shot sound by how near silence
        // its first and last samples are.
        if (recipe.loop) {
            const Seam seam = loopSeam(clip);
            line += format("  seam %.0f/%.0f", seam.jump, seam.largestJump);
            if (!seam.smooth())
                fault(format("loop seam clicks: jump %.0f (largest inside %.0f), bend %.0f (largest inside %.0f)",
                             seam.jump, seam.largestJump, seam.bend, seam.largestBend));
        } else {
            // front and back need at least one sample; load refuses recipes that would make none.
            // A sample of 16384 reads as 0.5.
            const double first = std::abs(clip.samples.front()) / 32768.0, last = std::abs(clip.samples.back()) / 32768.0;
            if (first > kEdgeLevel) fault(format("starts with a click (first sample %.3f of full scale)", first));
            if (last > kEdgeLevel) fault(format("ends with a click (last sample %.3f of full scale)", last));
        }
        report.lines.push_back(line);
    }
    for (const SoundUse& use : soundUses(contentDir)) {
        auto it = loudness.find(use.sound);
        // Decibels add where amplitudes multiply: a sound at -16 LUFS played at volume 0.5 (about
        // -6 dB) shows as about -22.
        std::string level = it == loudness.end() ? "not in sounds.json"
                                                 : format("%6.1f LUFS as played", it->second + toDb(use.volume));
        report.uses.push_back(format("%-18s %-14s %-10s at %.2f  %s", use.scene.c_str(), use.object.c_str(),
                                     use.sound.c_str(), use.volume, level.c_str()));
    }
    return report;
}

}  // namespace eng
