/*
 * Turns a JSON recipe into a checked SoundRecipe and works out when its notes fall. parseRecipe
 * drives a Reader, whose helpers fetch one field each, note the first problem and hand back a
 * usable fallback, so reading can carry on without exceptions. The result is either a whole recipe
 * or that one message. Afterwards SoundLayer::notes lays out a layer's repeats in time, and
 * seconds gives the total length; both rest on offset, so they agree on where a repeat starts.
 */
#include "engine/audio/sound_recipe.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using nlohmann::json;

// Parsing stops at the first problem; the message names the field so content authors
// can find it without a debugger.
struct Reader {
    // Empty means no problem so far; ok() rests on that, so a message must never be empty.
    std::string error;
    bool ok() const { return error.empty(); }
    void fail(std::string what) {
        // Later problems are often only results of the first, so they do not replace it.
        if (error.empty()) error = std::move(what);
    }

    // Turns a misspelt field into an error, where it would otherwise be ignored and its default
    // used. A new field has to be added to the caller's list as well.
    void onlyKeys(const json& obj, std::initializer_list<const char*> known, const std::string& where) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; }))
                fail(where + "unknown field \"" + it.key() + "\"");
        }
    }

    // A missing field is fine and gives the fallback, which is not itself checked against the
    // range. Both limits are allowed values.
    double number(const json& obj, const char* key, double fallback, double min, double max,
                  const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (!it->is_number()) {
            fail(where + key + " must be a number");
            return fallback;
        }
        // Out of range gives the fallback back, so no caller ever converts a bad value.
        double v = it->get<double>();
        if (!std::isfinite(v) || v < min) fail(where + key + (min == 0 ? " must not be negative" : " is too small"));
        else if (v > max) fail(where + key + " is too large");
        else return v;
        return fallback;
    }

    // Takes a note name such as "A4" or a plain number of hertz from 0 to 20000. A name that
    // cannot be read gives the fallback after noting the error.
    double frequency(const json& obj, const char* key, double fallback, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return fallback;
        if (it->is_string()) {
            auto hz = noteFrequency(it->get<std::string>());
            if (!hz) fail(where + key + " \"" + it->get<std::string>() + "\" is not a note name");
            return hz.value_or(fallback);
        }
        return number(obj, key, fallback, 0, 20000, where);
    }

    Wobble wobble(const json& obj, const char* key, double maxDepth, const std::string& where) {
        auto it = obj.find(key);
        if (it == obj.end()) return {};
        if (!it->is_object()) {
            fail(where + key + " must be an object with rate and depth");
            return {};
        }
        // Extends the path for messages, so a bad rate in the second layer reads "layer 2:
        // vibrato.rate ...".
        std::string inner = where + key + ".";
        onlyKeys(*it, {"rate", "depth"}, inner);
        return {number(*it, "rate", 0, 0, 200, inner), number(*it, "depth", 0, 0, maxDepth, inner)};
    }

    std::optional<Waveform> waveform(const json& obj, const std::string& where) {
        static const std::array<std::pair<const char*, Waveform>, 5> names{{
            {"sine", Waveform::Sine}, {"square", Waveform::Square}, {"triangle", Waveform::Triangle},
            {"saw", Waveform::Saw}, {"noise", Waveform::Noise}}};
        auto it = obj.find("wave");
        if (it == obj.end() || !it->is_string()) {
            fail(where + "wave must be one of sine, square, triangle, saw, noise");
            return std::nullopt;
        }
        for (auto& [name, wave] : names)
            if (*it == name) return wave;
        fail(where + "unknown waveform \"" + it->get<std::string>() + "\"");
        return std::nullopt;
    }

    // "C5:1 E5 G5:2 -:1": note name and length in beats (1 when left out); "-" rests.
    // `length` comes back with trailing rests included, so a repeat keeps the bar.
    std::vector<Note> melody(const std::string& text, double beat, double& length, const std::string& where) {
        std::vector<Note> notes;
        std::istringstream in(text);
        std::string token;
        // With a beat of 0.25 s, "C5:1 E5 G5:2 -:1" starts its notes at 0, 0.25 and 0.5 s, and
        // `length` becomes 1.25 s, though G5 ends at 1.
        double at = 0;
        while (in >> token) {
            auto colon = token.find(':');
            std::string name = token.substr(0, colon);
            double beats = 1;
            if (colon != std::string::npos) {
                char* end = nullptr;
                std::string count = token.substr(colon + 1);
                beats = std::strtod(count.c_str(), &end);
                // strtod stops at the first character it cannot use, so anything left over, as in
                // "2x", is an error. Writing the test as !(beats > 0) refuses NaN along with zero
                // and negatives.
                if (count.empty() || *end != '\0' || !(beats > 0)) {
                    fail(where + "notes: bad length in \"" + token + "\"");
                    return {};
                }
            }
            if (name != "-") {
                auto hz = noteFrequency(name);
                if (!hz) {
                    fail(where + "notes: \"" + name + "\" is not a note name");
                    return {};
                }
                // The same frequency at both ends holds the pitch steady; only a layer without a
                // melody can slide.
                notes.push_back({at, beats * beat, *hz, *hz});
            }
            at += beats * beat;
        }
        // A melody of rests alone is refused too. notes() takes an empty melody to mean a single
        // plain note, so the two must not be confused.
        if (notes.empty()) fail(where + "notes has no notes");
        length = at;
        return notes;
    }

    // `index` counts from 0, while messages count layers from 1. After a bad field the rest are
    // still read, on fallback values, and parseRecipe then discards the recipe.
    SoundLayer layer(const json& obj, size_t index) {
        std::string where = "layer " + std::to_string(index + 1) + ": ";
        SoundLayer l;
        if (!obj.is_object()) {
            fail(where + "must be an object");
            return l;
        }
        onlyKeys(obj, {"wave", "freq", "freq_end", "start", "duration", "attack", "decay", "sustain", "release",
                       "volume", "vibrato", "tremolo", "lowpass", "lowpass_end", "repeat", "interval", "jitter",
                       "seed", "notes", "beat"},
                 where);
        if (auto w = waveform(obj, where)) l.wave = *w;
        l.freq = frequency(obj, "freq", l.wave == Waveform::Noise ? 0 : 440, where);
        // Left out, the end equals the start and the pitch does not move.
        l.freqEnd = frequency(obj, "freq_end", l.freq, where);
        l.start = number(obj, "start", 0, 0, 600, where);
        l.attack = number(obj, "attack", 0, 0, 600, where);
        l.decay = number(obj, "decay", 0, 0, 600, where);
        l.sustain = number(obj, "sustain", 1, 0, 1, where);
        l.release = number(obj, "release", 0, 0, 600, where);
        l.volume = number(obj, "volume", 1, 0, 4, where);
        l.vibrato = wobble(obj, "vibrato", 24, where);
        l.tremolo = wobble(obj, "tremolo", 1, where);
        l.lowpass = number(obj, "lowpass", 0, 0, 20000, where);
        l.lowpassEnd = number(obj, "lowpass_end", l.lowpass, 0, 20000, where);
        // lowpass alone passes, as lowpass_end copies it: 800 gives 800 and 800. lowpass_end alone
        // fails, because lowpass stays 0.
        if ((l.lowpass > 0) != (l.lowpassEnd > 0)) fail(where + "lowpass and lowpass_end must both be set");
        // number() has already bounded the value, so the conversion to int cannot overflow; a
        // fraction is dropped, 2.7 giving 2.
        l.repeat = int(number(obj, "repeat", 1, 1, 1000, where));
        l.interval = number(obj, "interval", 0, 0, 600, where);
        l.jitter = number(obj, "jitter", 0, 0, 1, where);
        // Defaulting to the layer's place gives layers different seeds, and so different jitter.
        // The upper limit is the largest uint32_t, which keeps the conversion in range.
        l.seed = uint32_t(number(obj, "seed", double(index + 1), 0, 4294967295.0, where));

        auto notes = obj.find("notes");
        if (notes != obj.end()) {
            if (obj.contains("duration")) fail(where + "give either notes or duration, not both");
            if (!notes->is_string()) fail(where + "notes must be a string like \"C5:1 E5:2\"");
            double beat = number(obj, "beat", 0.25, 0.001, 60, where);
            // The ok() test matters: get<std::string> throws when notes is not a string, and that
            // case has just been recorded as an error.
            if (ok()) l.melody = melody(notes->get<std::string>(), beat, l.duration, where);
            constexpr size_t kMostNotes = 100000;
            // Checked before notes() ever multiplies them out: 200 notes repeated 1000 times would
            // be 200000 and are refused.
            if (l.melody.size() * size_t(l.repeat) > kMostNotes)
                fail(where + "more than " + std::to_string(kMostNotes) + " notes with its repeats");
        } else {
            if (obj.contains("beat")) fail(where + "beat only goes with notes");
            if (!obj.contains("duration")) fail(where + "duration is missing");
            l.duration = number(obj, "duration", 0, 0, 600, where);
            if (ok() && l.duration <= 0) fail(where + "duration must be above 0");
        }
        return l;
    }
};

// Fixed per-repeat delay in [0, 1): the same recipe always lands its knocks at the same times.
double jitterFraction(uint32_t seed, int index) {
    // Unsigned arithmetic wraps by definition, so the mixing gives the same result on every
    // platform. The low 24 bits divided by 2^24 stay below 1.
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(index + 1) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return double(h & 0xFFFFFF) / double(0x1000000);
}

}  // namespace

double SoundLayer::offset(int repeatIndex) const {
    // Without an interval, repeats follow each other back to back. With start 1, interval 0.5,
    // jitter 0.2 and a fraction of 0.5, repeat 2 begins at 1 + 0.5 * (2 + 0.1) = 2.05 s.
    double step = interval > 0 ? interval : duration;
    return start + step * (repeatIndex + jitter * jitterFraction(seed, repeatIndex));
}

std::vector<Note> SoundLayer::notes() const {
    std::vector<Note> once = melody.empty() ? std::vector<Note>{{0, duration, freq, freqEnd}} : melody;
    std::vector<Note> out;
    out.reserve(once.size() * size_t(repeat));
    for (int r = 0; r < repeat; ++r) {
        // Taken by value, since each repeat shifts its own copy and `once` must keep its times
        // from the layer's start.
        for (Note n : once) {
            n.start += offset(r);
            out.push_back(n);
        }
    }
    return out;
}

// Jitter delays a repeat by less than one interval, so the last repeat always ends last.
double SoundLayer::end() const { return offset(repeat - 1) + duration; }

double SoundRecipe::seconds() const {
    // A given length wins even when the layers end earlier or later.
    if (length > 0) return length;
    double last = 0;
    for (auto& l : layers) last = std::max(last, l.end());
    return last;
}

// Gives either a recipe with an empty error or no recipe with the first problem found.
ParsedRecipe parseRecipe(const nlohmann::json& json) {
    Reader in;
    SoundRecipe r;
    if (!json.is_object()) return {std::nullopt, "must be an object with layers"};
    in.onlyKeys(json, {"layers", "kind", "volume", "length", "loop"}, "");
    auto kind = json.find("kind");
    if (kind != json.end()) {
        if (*kind == "background") r.kind = SoundKind::Background;
        else if (*kind != "effect") in.fail("kind must be effect or background");
    }
    r.volume = in.number(json, "volume", 1, 0, 4, "");
    r.length = in.number(json, "length", 0, 0, 600, "");
    auto loop = json.find("loop");
    if (loop != json.end()) {
        if (loop->is_boolean()) r.loop = loop->get<bool>();
        else in.fail("loop must be true or false");
    }
    // A loop cannot take its length from its layers; it has to state one.
    if (r.loop && r.length <= 0) in.fail("a loop needs a length");
    auto layers = json.find("layers");
    if (layers == json.end() || !layers->is_array() || layers->empty()) {
        in.fail("layers must be a non-empty array");
    } else {
        // Stops at the first layer with a problem, and does not start if a field above was already
        // wrong.
        for (size_t i = 0; i < layers->size() && in.ok(); ++i) r.layers.push_back(in.layer((*layers)[i], i));
    }
    // Content typos like a repeat of 1000 should not eat the memory of a tablet, nor, in a
    // loop that wraps every note into its length, the start-up time.
    constexpr double kLongest = 60;
    if (in.ok() && r.seconds() > kLongest) in.fail("is longer than " + std::to_string(int(kLongest)) + " seconds");
    // The total alone is not enough, since a given length hides the layers: length 10 with a layer
    // ending at 90 s passes the test above and fails here. !(x <= limit) also catches NaN.
    for (size_t i = 0; i < r.layers.size() && in.ok(); ++i)
        if (!(r.layers[i].end() <= kLongest))
            in.fail("layer " + std::to_string(i + 1) + ": its notes last longer than " + std::to_string(int(kLongest)) +
                    " seconds");
    if (!in.ok()) return {std::nullopt, in.error};
    return {std::move(r), {}};
}

// Reads a letter in either case, an optional # or b, and a single octave digit; anything else
// gives nothing.
std::optional<double> noteFrequency(const std::string& name) {
    static const std::array<int, 7> semitone{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int pitch = semitone[size_t(letter - 'A')];
    size_t pos = 1;
    // Only the second character can be an accidental, so "Bb4" is B flat and "B4" plain B. Pitch
    // may leave 0..11: Cb4 gives -1, which comes out as B3.
    if (name[pos] == '#') { ++pitch; ++pos; }
    else if (name[pos] == 'b') { --pitch; ++pos; }
    // The length is compared first, so "C#" fails before a character past its end is looked at.
    // "C10" fails as well.
    if (pos + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[pos]))) return std::nullopt;
    int octave = name[pos] - '0';
    // Semitones from A4, which is 9 above C4. C5 gives 12 + 0 - 9 = 3, about 523.25 Hz.
    int fromA4 = (octave - 4) * 12 + pitch - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

}  // namespace eng
