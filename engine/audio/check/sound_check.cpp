/*
 * Measures each sound of the bank by itself, then works out how loud the scenes play it. The first
 * loop fills `measured` with loudness and kind by name; the second looks up each scene's use there
 * and adds the volume in dB, so it has to run after the first. Findings gather in the report as
 * text and do not stop the run, except that a missing loudness library ends it at once.
 */
#include "engine/audio/check/sound_check.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>

#include "engine/audio/check/band_share.h"
#include "engine/audio/check/ebur128_library.h"
#include "engine/audio/check/loop_seam.h"
#include "engine/audio/check/loudness.h"
#include "engine/audio/check/sound_uses.h"
#include "engine/audio/sound_bank.h"

namespace eng {
namespace {

// The values go through C varargs, so a std::string has to be passed as c_str(). Text past 511
// characters is cut off.
std::string format(const char* pattern, auto... values) {
    char text[512];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

const char* kindName(SoundKind kind) { return kind == SoundKind::Background ? "background" : "effect"; }

}  // namespace

LevelRange levelRange(SoundKind kind) {
    // Beds sit 8 dB under the effects, so a tap or a chime stands out over the music at equal
    // volume.
    return kind == SoundKind::Background ? LevelRange{-26, -22} : LevelRange{-18, -14};
}

SoundCheckReport checkSounds(const std::filesystem::path& contentDir) {
    SoundCheckReport report;
    // Without the library every sound would read -200 LUFS and be faulted as too quiet, so one
    // fault is given instead.
    if (!Ebur128Library::get()) {
        report.faults.push_back("loudness cannot be measured: libebur128.so.1 cannot be loaded");
        return report;
    }
    SoundBank bank;
    // Load errors become faults, and whatever the bank did load is still measured.
    for (std::string& e : bank.load(contentDir / "sounds" / "sounds.json")) report.faults.push_back(std::move(e));
    struct Measured {
        double lufs;
        SoundKind kind;
    };
    std::map<std::string, Measured, std::less<>> measured;
    for (const std::string& name : bank.names()) {
        const SoundRecipe& recipe = *bank.recipe(name);
        const Clip& clip = *bank.find(name);
        const Loudness l = measureLoudness(clip, recipe.loop);
        const LevelRange range = levelRange(recipe.kind);
        const double low = bandShare(clip, recipe.loop, Side::Below, kLowSplit);
        const double high = bandShare(clip, recipe.loop, Side::Above, kHighSplit);
        // Kept for the second half, which needs the level before any volume is applied.
        measured[name] = {l.lufs, recipe.kind};
        ++report.sounds;
        auto fault = [&](const std::string& what) { report.faults.push_back(name + ": " + what); };

        std::string line = format("%-14s %-10s %-4s %5.2f s  peak %6.1f dBFS  true peak %6.1f dBTP  %6.1f LUFS"
                                  "  <250 Hz %3.0f %%  >8 kHz %3.0f %%",
                                  name.c_str(), kindName(recipe.kind), recipe.loop ? "loop" : "once",
                                  clip.seconds(), l.peakDb, l.truePeakDb, l.lufs, 100 * low, 100 * high);
        if (l.fullScaleSamples > 0) fault(format("%d samples at full scale (clipped)", l.fullScaleSamples));
        if (l.truePeakDb > kTruePeakCeiling)
            fault(format("true peak %.1f dBTP is above the %.1f dBTP ceiling", l.truePeakDb, kTruePeakCeiling));
        // Both ends of the range are allowed: an effect at -14.0 LUFS passes, one at -13.2 is
        // faulted.
        if (l.lufs < range.lowest || l.lufs > range.highest)
            fault(format("loudness %.1f LUFS is outside %s range %.0f..%.0f LUFS", l.lufs, kindName(recipe.kind),
                         range.lowest, range.highest));
        if (low > kMostLow)
            fault(format("%.0f %% of its energy is below %.0f Hz, where a small speaker is silent (at most %.0f %%)",
                         100 * low, kLowSplit, 100 * kMostLow));
        if (high > kMostHigh)
            fault(format("%.0f %% of its energy is above %.0f kHz, a hiss (at most %.0f %%)", 100 * high,
                         kHighSplit / 1000, 100 * kMostHigh));
        if (std::fabs(l.dcOffset) > kMostDc) fault(format("DC offset %.4f of full scale", l.dcOffset));
        // A loop is judged at its join and a one-shot at its two ends, since a loop may well start
        // and end away from zero.
        if (recipe.loop) {
            const Seam seam = loopSeam(clip);
            line += format("  seam %.0f/%.0f", seam.jump, seam.largestJump);
            if (!seam.smooth())
                fault(format("loop seam clicks: jump %.0f (largest inside %.0f), bend %.0f (largest inside %.0f)",
                             seam.jump, seam.largestJump, seam.bend, seam.largestBend));
        } else {
            const double first = std::abs(clip.samples.front()) / 32768.0, last = std::abs(clip.samples.back()) / 32768.0;
            // The limit of 0.01 is 327.68 in sample units: a first sample of 327 passes, 328 is
            // faulted.
            if (first > kEdgeLevel) fault(format("starts with a click (first sample %.3f of full scale)", first));
            if (last > kEdgeLevel) fault(format("ends with a click (last sample %.3f of full scale)", last));
        }
        report.lines.push_back(line);
    }
    struct Bed {
        std::string what;
        double played;
    };
    std::optional<Bed> loudestBed, quietestBed;
    for (const SoundUse& use : soundUses(contentDir)) {
        // A use whose sound was not measured is still listed, with a note in place of its level,
        // and takes no part in the comparison of beds.
        auto it = measured.find(use.sound);
        std::string level = "not in sounds.json";
        if (it != measured.end()) {
            // Volume is a factor on amplitude, so it becomes an offset in dB: -24 LUFS at volume
            // 0.5 is -24 - 6.0 = -30.0 as played.
            const double played = it->second.lufs + toDb(use.volume);
            level = format("%6.1f LUFS as played", played);
            if (it->second.kind == SoundKind::Background) {
                Bed bed{use.object + " (" + use.sound + ") in " + use.scene, played};
                if (!loudestBed || played > loudestBed->played) loudestBed = bed;
                if (!quietestBed || played < quietestBed->played) quietestBed = bed;
            }
        }
        report.uses.push_back(format("%-18s %-14s %-14s at %.2f  %s", use.scene.c_str(), use.object.c_str(),
                                     use.sound.c_str(), use.volume, level.c_str()));
    }
    // The two are set together by the first bed found, so testing one is enough, and a single bed
    // has a spread of 0. Beds at -23.0 and -27.5 LUFS as played are 4.5 dB apart and give one
    // fault that names both.
    if (loudestBed && loudestBed->played - quietestBed->played > kMostBedSpread)
        report.faults.push_back(format("beds as played: %s at %.1f LUFS is %.1f dB above %s at %.1f LUFS (at most %.0f dB)",
                                       loudestBed->what.c_str(), loudestBed->played,
                                       loudestBed->played - quietestBed->played, quietestBed->what.c_str(),
                                       quietestBed->played, kMostBedSpread));
    return report;
}

}  // namespace eng
