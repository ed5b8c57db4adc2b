#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Slow periodic wobble: vibrato depth is in semitones, tremolo depth a fraction of the volume.
struct Wobble {
    double rate = 0;  // Hz
    double depth = 0;
};

// One sounding note of a layer, after melodies and repeats are unrolled.
struct Note {
    double start = 0;     // seconds into the sound
    double duration = 0;  // seconds
    double freq = 0;      // Hz at the note's start
    double freqEnd = 0;   // Hz at its end (a sweep when it differs)
};

// One voice of a sound: a waveform with an envelope, played once, repeated, or as a melody.
struct SoundLayer {
    Waveform wave = Waveform::Sine;
    double freq = 440, freqEnd = 440;
    double start = 0, duration = 0;
    double attack = 0, decay = 0, sustain = 1, release = 0;
    double volume = 1;
    Wobble vibrato, tremolo;
    double lowpass = 0, lowpassEnd = 0;  // one-pole cutoff in Hz; 0 leaves the layer unfiltered
    int repeat = 1;
    double interval = 0;  // seconds between repeats; 0 means back to back
    double jitter = 0;    // 0..1 of the interval, a fixed pseudo-random delay per repeat
    uint32_t seed = 1;    // noise and jitter stream, so two noise layers do not move in lockstep
    // A melody: each note takes the layer's envelope; `duration` is then the melody's length.
    std::vector<Note> melody;

    std::vector<Note> notes() const;
    double end() const;  // seconds; includes a melody's trailing rests

private:
    double offset(int repeatIndex) const;
};

// Effects answer what the child does; background sounds (the music) play under them, softer.
enum class SoundKind { Effect, Background };

struct SoundRecipe {
    std::vector<SoundLayer> layers;
    SoundKind kind = SoundKind::Effect;
    double volume = 1;
    double length = 0;  // seconds; 0 means until the last note ends
    // A loop wraps note tails past the end round to the start, so the seam does not click.
    bool loop = false;

    double seconds() const;
};

struct ParsedRecipe {
    std::optional<SoundRecipe> recipe;
    std::string error;  // what is wrong, when there is no recipe
};

// Reads a recipe from its JSON form (see content/sounds/sounds.json). Never throws.
ParsedRecipe parseRecipe(const nlohmann::json& json);

// "A4" -> 440, "C#5", "Bb3"; nullopt for anything else.
std::optional<double> noteFrequency(const std::string& name);

}  // namespace eng
