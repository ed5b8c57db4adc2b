/*
 * Checks the game's sound recipes and the code that turns them into samples, using the real
 * sounds.json and small recipes written inline. Clips are judged by measurement, not against
 * stored audio: Span takes loudness and zero crossings from a stretch of a clip, and Signature
 * condenses a whole clip into a few such numbers. The ContentSounds tests share one bank loaded
 * once for the suite, while tests that need unmade sounds or change the bank load their own.
 * BrokenSounds writes its input files into a folder of its own for each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/check/loop_seam.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"

namespace {

namespace fs = std::filesystem;
using eng::Clip;

const fs::path kSounds = fs::path(CARSERVICE_SOURCE_DIR) / "content/sounds/sounds.json";
constexpr int kRate = 44100;

// Measurements over [from, to) seconds of a clip, in full-scale units.
struct Span {
    // Held by reference, so the clip must outlive the Span.
    const Clip& clip;
    // The defaults cover the whole clip: 1e9 s is 4.41e13 samples at 44100 Hz, which fits a 64-bit
    // size_t and is then cut to the sample count.
    double from = 0, to = 1e9;

    // Seconds are truncated to a sample index (0.25 s at 44100 Hz is 11025) and capped at the
    // clip's length, so a span past the end is empty and not out of range. Times must not be
    // negative, as they are converted to an unsigned type.
    size_t begin() const { return std::min(clip.samples.size(), size_t(from * clip.rate)); }
    size_t end() const { return std::min(clip.samples.size(), size_t(to * clip.rate)); }
    // Dividing by 32768 puts a full-scale square wave at about 1 and a full-scale sine at about
    // 0.71. An empty span gives 0 instead of dividing by zero.
    double rms() const {
        double sum = 0;
        for (size_t i = begin(); i < end(); ++i) sum += double(clip.samples[i]) * clip.samples[i];
        return end() > begin() ? std::sqrt(sum / double(end() - begin())) / 32768.0 : 0;
    }
    // Zero crossings per second: twice the pitch of a tone, high for hiss.
    double crossings() const {
        int n = 0;
        // Starts one sample in because each sample is compared with the one before it. Zero counts
        // as positive, so a wave that touches zero from above and rises again adds no crossing.
        for (size_t i = begin() + 1; i < end(); ++i) n += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
        return end() > begin() ? n * double(clip.rate) / double(end() - begin()) : 0;
    }
};

// Works in int, where the magnitude of -32768 fits; that sample gives exactly 1.0.
double peak(const Clip& c) {
    int m = 0;
    for (int16_t s : c.samples) m = std::max(m, std::abs(int(s)));
    return m / 32768.0;
}

// A recipe that is refused records a failure and gives an empty clip, so the caller carries on.
// ASSERT_TRUE cannot be used here because it needs a function returning void.
Clip synth(const char* recipeJson) {
    auto parsed = eng::parseRecipe(nlohmann::json::parse(recipeJson));
    EXPECT_TRUE(parsed.recipe) << parsed.error << " in " << recipeJson;
    return parsed.recipe ? eng::synthesize(*parsed.recipe, kRate) : Clip{};
}

class ContentSounds : public testing::Test {
protected:
    // The errors are kept for the first test to check. The bank is shared by the whole suite, so a
    // test that adds sounds or lets them go needs a bank of its own.
    static void SetUpTestSuite() { errors_ = bank_.load(kSounds); }
    static inline eng::SoundBank bank_;
    static inline std::vector<std::string> errors_;
};

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    // The music entries lower this to 0.15, which holds them quieter than the effects.
    double maxRms = 0.4;
};

// The bank must hold exactly these names, so adding or removing a sound in sounds.json needs the
// same change here. The two numbers are the shortest and longest length allowed, in seconds.
const Expected kExpected[] = {
    {"spray", 0.9, 1.1},   {"rub", 0.7, 0.9},      {"touch", 0.11, 0.13},  {"burst", 0.75, 0.85},
    {"cheer1", 0.8, 1.4},  {"cheer2", 0.8, 1.4},   {"cheer3", 0.8, 1.4},   {"cheer4", 0.8, 1.4},
    {"click", 0.05, 0.07}, {"engine", 1.5, 1.7},   {"music", 8, 16, 0.15}, {"sparks", 0.3, 2},
    {"hammer", 0.1, 1},    {"pour", 0.3, 2},       {"screw", 0.2, 1.5},    {"wheel", 0.3, 2},
    {"steam", 0.3, 2},     {"stitch", 0.3, 2},     {"pop", 0.14, 0.16},    {"whoosh", 0.35, 0.45},
    {"hotair", 0.3, 2},
    {"hammering", 0.59, 0.61},
    {"spin", 0.85, 0.95},  // the paint wheel's ratchet
    {"tap", 0.08, 0.09},   // every button's answer to a tap
    {"honk", 0.3, 0.34},   // the car, tapped
    {"boing", 0.3, 0.34},  // scenery, tapped
    {"nope", 0.2, 0.25},   // a button that is locked for now, tapped
    {"paintspray", 0.9, 1.1}, {"solder", 0.9, 1.1}, {"brushes", 0.9, 1.1},
    {"music_stations", 40, 60, 0.15}, {"music_showcase", 20, 30, 0.15},  // the music's other pieces
};

TEST_F(ContentSounds, LoadCleanlyWithExactlyTheGameSounds) {
    EXPECT_EQ(errors_, std::vector<std::string>{});
    std::set<std::string> expected;
    for (auto& e : kExpected) expected.insert(e.name);
    auto names = bank_.names();
    // Compared as sets: the order of names() does not matter, but a missing or extra name fails.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    EXPECT_EQ(bank_.find("no-such-sound"), nullptr);
}

TEST_F(ContentSounds, AreAudibleUnclippedAndTheRightLength) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const Clip* clip = bank_.find(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->rate, kRate);
        EXPECT_GE(clip->seconds(), e.minSeconds);
        EXPECT_LE(clip->seconds(), e.maxSeconds);
        double rms = Span{*clip}.rms();
        EXPECT_GT(rms, 0.04);
        EXPECT_LT(rms, e.maxRms);
        // A clipped sample would sit at full scale; 0.98 keeps every sample at 32112 or below.
        EXPECT_LT(peak(*clip), 0.98);
    }
}

TEST_F(ContentSounds, LoopsJoinTheirEndToTheirStartWithoutAClick) {
    int loops = 0;
    for (const Expected& e : kExpected) {
        if (!bank_.recipe(e.name)->loop) continue;
        ++loops;
        eng::Seam seam = eng::loopSeam(*bank_.find(e.name));
        EXPECT_TRUE(seam.smooth()) << e.name << ": jump " << seam.jump << " / " << seam.largestJump << ", bend "
                                   << seam.bend << " / " << seam.largestBend;
    }
    // Without this count the test would pass even if no recipe were marked as a loop.
    EXPECT_GT(loops, 10);
}

// A coarse fingerprint: length, loudness, brightness, how loudness moves over the sound,
// and how much it flickers from one 5 ms slice to the next (a crackle against a hiss).
struct Signature {
    double seconds, rms, crossings, flicker = 0;
    std::array<double, 8> shape;

    // The clip must not be silent: the shape and flicker figures are divided by its rms.
    explicit Signature(const Clip& c) : seconds(c.seconds()), rms(Span{c}.rms()), crossings(Span{c}.crossings()) {
        // Each eighth is measured relative to the whole, so overall volume drops out. A steady
        // sound gives eight values near 1; one that fills only its first half evenly gives about
        // 1.41 four times, then 0.
        for (size_t i = 0; i < shape.size(); ++i)
            shape[i] = Span{c, seconds * double(i) / 8, seconds * double(i + 1) / 8}.rms() / rms;
        int slices = 0;
        // Compares neighbouring 5 ms slices, about 220 samples each at 44100 Hz. A clip under 10
        // ms has no pair to compare, so slices stays 0 and so does flicker.
        for (double t = 0; t + 0.01 <= seconds; t += 0.005, ++slices)
            flicker += std::fabs(Span(c, t + 0.005, t + 0.01).rms() - Span(c, t, t + 0.005).rms()) / rms;
        // Averaged over the comparisons, so a long clip does not score higher for its length
        // alone.
        flicker = slices ? flicker / slices : 0;
    }
    // Logarithms of ratios make the distance the same in both directions: twice as long and half
    // as long both add 0.69. The added 1 and 0.01 keep the logarithm finite when crossings or
    // flicker are 0; length and loudness have no such offset and must be above 0. The shape
    // differences are averaged, so the eight parts together weigh about as much as one other
    // measure.
    double distance(const Signature& o) const {
        double d = std::fabs(std::log(seconds / o.seconds)) + std::fabs(std::log(rms / o.rms)) +
                   std::fabs(std::log((crossings + 1) / (o.crossings + 1))) +
                   std::fabs(std::log((flicker + 0.01) / (o.flicker + 0.01)));
        for (size_t i = 0; i < shape.size(); ++i) d += std::fabs(shape[i] - o.shape[i]) / double(shape.size());
        return d;
    }
};

TEST_F(ContentSounds, SoundDifferentFromEachOther) {
    for (size_t a = 0; a < std::size(kExpected); ++a) {
        // Starting at a + 1 takes each pair once and never compares a sound with itself.
        for (size_t b = a + 1; b < std::size(kExpected); ++b) {
            const Clip* ca = bank_.find(kExpected[a].name);
            const Clip* cb = bank_.find(kExpected[b].name);
            ASSERT_TRUE(ca && cb);
            // If two sounds differed in length alone, one would have to be over 1.35 times as long
            // as the other, since ln 1.35 is 0.3.
            EXPECT_GT(Signature(*ca).distance(Signature(*cb)), 0.3) << kExpected[a].name << " vs " << kExpected[b].name;
        }
    }
}

TEST_F(ContentSounds, SynthesiseTheSameSamplesEveryTime) {
    // A second bank has to make its own clips, so equal samples show that synthesis repeats
    // exactly, noise included.
    eng::SoundBank again;
    ASSERT_TRUE(again.load(kSounds).empty());
    for (const Expected& e : kExpected) {
        ASSERT_TRUE(again.find(e.name) && bank_.find(e.name));
        EXPECT_EQ(again.find(e.name)->samples, bank_.find(e.name)->samples) << e.name;
    }
}

TEST_F(ContentSounds, PlayLengthFromTheRecipeIsTheClipsLength) {
    // Headless runs never synthesise: their is-playing must agree with the window's.
    for (const Expected& e : kExpected) {
        ASSERT_TRUE(bank_.find(e.name));
        // Exact, with no tolerance: the length worked out from the recipe has to agree with the
        // sample count the synthesiser arrives at.
        EXPECT_EQ(bank_.seconds(e.name), bank_.find(e.name)->seconds()) << e.name;
    }
    EXPECT_FALSE(bank_.seconds("nosuchsound"));
}

TEST_F(ContentSounds, TwoThreadsAskingTogetherMakeEverySoundOnce) {
    eng::SoundBank bank;
    ASSERT_TRUE(bank.load(kSounds).empty());
    std::vector<std::shared_ptr<const Clip>> other;
    // Both threads walk the table in the same order, which makes it likely that they ask for the
    // same sound at once. Only this thread writes to other, and it is read after the join.
    std::thread maker([&] {
        for (const Expected& e : kExpected) other.push_back(bank.share(e.name));
    });
    std::vector<const Clip*> first;
    for (const Expected& e : kExpected) first.push_back(bank.find(e.name));
    maker.join();
    for (size_t i = 0; i < std::size(kExpected); ++i) {
        ASSERT_NE(first[i], nullptr);
        // The same address from both threads means they share one clip; the next line checks that
        // making it under contention gave the same samples as the suite's bank.
        EXPECT_EQ(first[i], other[i].get());
        EXPECT_EQ(first[i]->samples, bank_.find(kExpected[i].name)->samples) << kExpected[i].name;
    }
}

// A sound let go is made again, the same, when next asked for; whoever still holds the old
// samples keeps them. Samples added as they are have no recipe and stay.
TEST(SoundBank, ASoundLetGoIsMadeAgainWhenAskedAndItsHoldersKeepTheirs) {
    eng::SoundBank bank;
    ASSERT_TRUE(bank.load(kSounds).empty());
    bank.add("given", Clip{{1, 2, 3}, kRate});
    // Asking through shareMade does not make the sound: it gives null until share has made it.
    EXPECT_EQ(bank.shareMade("click"), nullptr);
    std::shared_ptr<const Clip> held = bank.share("click");
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(bank.shareMade("click"), held);

    bank.letGo("click");
    bank.letGo("given");
    // Letting go of a name the bank does not know has to pass without effect.
    bank.letGo("no-such-sound");
    EXPECT_EQ(bank.shareMade("click"), nullptr);
    EXPECT_FALSE(held->samples.empty());
    std::shared_ptr<const Clip> again = bank.share("click");
    ASSERT_NE(again, nullptr);
    // held still keeps the old clip alive, so its address cannot have been reused and a different
    // pointer proves a new clip.
    EXPECT_NE(again, held);
    EXPECT_EQ(again->samples, held->samples);
    ASSERT_NE(bank.shareMade("given"), nullptr);
    EXPECT_EQ(bank.shareMade("given")->samples, (std::vector<int16_t>{1, 2, 3}));
}

TEST(Synth, EveryWaveformPlaysItsPitch) {
    struct Case {
        const char* recipe;
        double crossingsPerSecond;
    };
    // A tone crosses zero twice in each period, so 441 Hz gives 882 and A5, at 880 Hz, gives 1760.
    // Noise changes sign between neighbouring samples about half the time: 44100 / 2 = 22050.
    const Case cases[] = {
        {R"({"layers":[{"wave":"sine","freq":441,"duration":1}]})", 882},
        {R"({"layers":[{"wave":"square","freq":441,"duration":1}]})", 882},
        {R"({"layers":[{"wave":"triangle","freq":441,"duration":1}]})", 882},
        {R"({"layers":[{"wave":"saw","freq":441,"duration":1}]})", 882},
        {R"({"layers":[{"wave":"sine","freq":"A5","duration":1}]})", 1760},
        {R"({"layers":[{"wave":"noise","duration":1}]})", 22050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        Clip clip = synth(c.recipe);
        EXPECT_EQ(clip.samples.size(), size_t(kRate));
        EXPECT_NEAR(Span{clip}.crossings(), c.crossingsPerSecond, c.crossingsPerSecond * 0.05);
        // Low enough for every waveform here: at full level a sine has an rms of 0.71, a triangle
        // or saw 0.58.
        EXPECT_GT(Span{clip}.rms(), 0.3);
    }
}

TEST(Synth, SweepsVibratoAndLowpassShapeTheSound) {
    Clip sweep = synth(R"({"layers":[{"wave":"sine","freq":220,"freq_end":880,"duration":1}]})");
    // From 220 to 880 Hz is two octaves in one second. The middle of the first tenth, 0.05 s, is
    // therefore 0.1 octave up: 220 * 2^0.1 = 236 Hz, or 472 crossings per second. The last tenth
    // mirrors this, 0.1 octave below 880.
    EXPECT_NEAR(Span(sweep, 0, 0.1).crossings(), 2 * 220 * std::pow(2.0, 0.1), 40);
    EXPECT_NEAR(Span(sweep, 0.9, 1).crossings(), 2 * 880 / std::pow(2.0, 0.1), 80);

    Clip wobbly = synth(R"({"layers":[{"wave":"sine","freq":440,"duration":1,"vibrato":{"rate":2,"depth":12}}]})");
    // At 2 cycles per second the pitch is highest a quarter cycle in, at 0.125 s, and lowest at
    // 0.375 s, the middles of the two spans.
    EXPECT_GT(Span(wobbly, 0.1, 0.15).crossings(), 1.5 * Span(wobbly, 0.35, 0.4).crossings());

    Clip hiss = synth(R"({"layers":[{"wave":"noise","duration":1}]})");
    Clip muffled = synth(R"({"layers":[{"wave":"noise","duration":1,"lowpass":400}]})");
    Clip opening = synth(R"({"layers":[{"wave":"noise","duration":1,"lowpass":200,"lowpass_end":8000}]})");
    // A low-pass takes out the fast sign changes, so crossings drop with the cutoff. The opening
    // filter is checked the same way, its first tenth against its last.
    EXPECT_LT(Span{muffled}.crossings(), Span{hiss}.crossings() / 3);
    EXPECT_LT(Span(opening, 0, 0.1).crossings() * 4, Span(opening, 0.9, 1).crossings());
}

TEST(Synth, EnvelopeAndTremoloShapeTheLoudness) {
    Clip note = synth(R"({"layers":[{"wave":"sine","freq":440,"duration":1,
        "attack":0.1,"decay":0.1,"sustain":0.5,"release":0.2}]})");
    // The attack ends at 0.1 s, so this span brackets the loudest moment, and the other levels are
    // measured against it. Attack and decay are over by 0.2 s and the release takes the last 0.2
    // s, which leaves 0.3 to 0.7 well inside the sustain.
    double full = Span(note, 0.09, 0.11).rms();
    EXPECT_LT(Span(note, 0, 0.01).rms(), full * 0.15);
    EXPECT_NEAR(Span(note, 0.3, 0.7).rms(), full * 0.5, full * 0.05);
    EXPECT_LT(Span(note, 0.99, 1).rms(), full * 0.05);

    Clip pulsing = synth(R"({"layers":[{"wave":"sine","freq":440,"duration":1,"tremolo":{"rate":1,"depth":1}}]})");
    // With one full-depth cycle per second the tone is loudest at the start and almost silent
    // halfway, at 0.5 s.
    EXPECT_LT(Span(pulsing, 0.45, 0.55).rms(), Span(pulsing, 0, 0.05).rms() * 0.1);
}

TEST(Synth, RepeatsMelodiesAndLoopsPlaceNotesInTime) {
    Clip knocks = synth(R"({"layers":[{"wave":"sine","freq":1000,"duration":0.05,"repeat":4,"interval":0.25}]})");
    // The last of four knocks starts at 3 * 0.25 = 0.75 s and lasts 0.05 s; no gap follows it.
    EXPECT_NEAR(knocks.seconds(), 0.8, 0.001);
    for (double at : {0.0, 0.25, 0.5, 0.75}) {
        EXPECT_GT(Span(knocks, at, at + 0.05).rms(), 0.5) << at;
        // The gaps must be exactly silent. After the last knock the span lies past the end of the
        // clip, is empty and gives 0 as well.
        EXPECT_EQ(Span(knocks, at + 0.06, at + 0.2).rms(), 0) << at;
    }

    Clip tune = synth(R"({"layers":[{"wave":"sine","notes":"A4 - A5:2 -","beat":0.25}]})");
    // A4 and each rest take one beat and A5 takes two: 5 * 0.25 = 1.25 s.
    EXPECT_NEAR(tune.seconds(), 1.25, 0.001);  // trailing rests count, so a repeat keeps the bar
    EXPECT_NEAR(Span(tune, 0, 0.25).crossings(), 880, 20);
    EXPECT_EQ(Span(tune, 0.26, 0.5).rms(), 0);
    EXPECT_NEAR(Span(tune, 0.5, 1).crossings(), 1760, 30);

    Clip loop = synth(R"({"loop":true,"length":0.5,"layers":[{"wave":"sine","freq":1000,"start":0.4,"duration":0.3}]})");
    EXPECT_NEAR(loop.seconds(), 0.5, 0.001);
    // The tone runs from 0.4 to 0.7 s in a loop of 0.5 s, so its last 0.2 s wraps round to the
    // start and the stretch from 0.2 to 0.4 s stays silent.
    EXPECT_GT(Span(loop, 0, 0.2).rms(), 0.5);
    EXPECT_EQ(Span(loop, 0.21, 0.39).rms(), 0);
}

TEST(Synth, LimiterTamesHotMixesAndLeavesQuietOnesAlone) {
    Clip hot = synth(R"({"volume":3,"layers":[{"wave":"square","freq":110,"duration":0.5},
        {"wave":"saw","freq":165,"duration":0.5},{"wave":"noise","duration":0.5}]})");
    EXPECT_LT(peak(hot), 0.98);
    // The peak limit alone could be met by turning the whole mix down; this asks that it stays
    // loud too.
    EXPECT_GT(Span{hot}.rms(), 0.6);

    Clip quiet = synth(R"({"layers":[{"wave":"sine","freq":441,"duration":0.5,"volume":0.5}]})");
    // At 441 Hz a period is exactly 100 samples, so sample 25 falls on the crest and the peak
    // shows the set volume directly. A limiter that touched quiet sounds would move it.
    EXPECT_NEAR(peak(quiet), 0.5, 0.002);
}

TEST(Synth, LoopBedsFlowFromTheirEndIntoTheirStart) {
    // Steady layers through the whole loop, none a whole number of its own periods long:
    // filtered noise, a buzzy saw, a wobbling tone.
    for (const char* bed : {R"({"wave":"noise","duration":0.77,"lowpass":700})",
                            R"({"wave":"saw","freq":61,"duration":0.77,"lowpass":500})",
                            R"({"wave":"sine","freq":333,"duration":0.77,"tremolo":{"rate":3.3,"depth":0.5}})"}) {
        SCOPED_TRACE(bed);
        // 333 Hz over 0.77 s is 256.41 periods, for example, so a plain cut at the loop's end
        // would leave a step at the seam.
        Clip loop = synth((std::string(R"({"loop":true,"length":0.77,"layers":[)") + bed + "]}").c_str());
        EXPECT_TRUE(eng::loopSeam(loop).smooth());
        // The crossfade keeps the level: the 50 ms after the seam are as loud as those before it.
        EXPECT_NEAR(Span(loop, 0, 0.05).rms(), Span(loop, 0.72, 0.77).rms(), Span(loop, 0.72, 0.77).rms() * 0.2);
    }
}

TEST(Synth, NotesWithoutAFadeStillStartAndEndAtSilence) {
    for (const char* wave : {"square", "saw", "noise"}) {
        SCOPED_TRACE(wave);
        Clip abrupt = synth((std::string(R"({"layers":[{"wave":")") + wave + R"(","freq":440,"duration":0.05}]})").c_str());
        ASSERT_FALSE(abrupt.samples.empty());
        EXPECT_EQ(abrupt.samples.front(), 0);
        EXPECT_EQ(abrupt.samples.back(), 0);
        // Measured 2 ms in from both ends: the fades to zero must be short enough to leave the
        // note itself loud.
        EXPECT_GT(Span(abrupt, 0.002, 0.048).rms(), 0.3);
    }
}

// Writes a sounds.json of its own for each case, so the bank reads real files.
class BrokenSounds : public testing::Test {
protected:
    // The test's name and the process id keep tests that run at the same time out of each other's
    // folders.
    fs::path dir = fs::temp_directory_path() /
                   ("audio_test_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<std::string> load(const std::string& text, eng::SoundBank& bank) {
        // The stream is a temporary, closed at the end of this statement, so the bank reads a
        // complete file.
        std::ofstream(dir / "sounds.json") << text;
        return bank.load(dir / "sounds.json");
    }
};

TEST_F(BrokenSounds, BadRecipesAreNamedAndTheRestStillLoad) {
    struct Case {
        const char* recipe;
        const char* problem;
    };
    // Each problem is a fragment of the expected message, in which layers count from 1. For the
    // length limit, 1000 repeats one second apart come to 999 + 1 = 1000 s, far over 60.
    const Case cases[] = {
        {R"({"layers":[{"wave":"sqare","duration":1}]})", "layer 1: unknown waveform \"sqare\""},
        {R"({"layers":[{"wave":"sine","duration":-1}]})", "layer 1: duration must not be negative"},
        {R"({"layers":[{"wave":"sine","duration":0}]})", "duration must be above 0"},
        {R"({"layers":[{"wave":"sine"}]})", "duration is missing"},
        {R"({"layers":[{"wave":"sine","duration":1},{"wave":"sine","duration":"long"}]})", "layer 2: duration must be a number"},
        {R"({"layers":[{"wave":"sine","duration":1,"atack":0.1}]})", "unknown field \"atack\""},
        {R"({"layers":[{"wave":"sine","duration":1,"sustain":2}]})", "sustain is too large"},
        {R"({"layers":[{"wave":"sine","duration":1,"repeat":0}]})", "repeat is too small"},
        {R"({"layers":[{"wave":"sine","duration":1,"freq":"H2"}]})", "freq \"H2\" is not a note name"},
        {R"({"layers":[{"wave":"sine","notes":"C5 X9:2"}]})", "\"X9\" is not a note name"},
        {R"({"layers":[{"wave":"sine","notes":"C5:0"}]})", "bad length in \"C5:0\""},
        {R"({"layers":[{"wave":"sine","duration":1,"tremolo":{"rate":5,"depth":3}}]})", "tremolo.depth is too large"},
        {R"({"layers":[{"wave":"sine","duration":1,"repeat":1000,"interval":1}]})", "is longer than 60 seconds"},
        {R"({"loop":true,"layers":[{"wave":"sine","duration":1}]})", "a loop needs a length"},
        {R"({"layers":[]})", "layers must be a non-empty array"},
        {R"(42)", "must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        eng::SoundBank bank;
        std::vector<std::string> errors;
        // The good recipe shares the file with the bad one, to show that one refusal does not stop
        // the other from loading.
        ASSERT_NO_THROW(errors = load(std::string(R"({"good":{"layers":[{"wave":"sine","duration":0.1}]},"bad":)") +
                                          c.recipe + "}",
                                      bank));
        ASSERT_EQ(errors.size(), 1u);
        // rfind from position 0 can only match at the start, which makes this a starts-with check.
        EXPECT_EQ(errors[0].rfind("sounds.json: bad: ", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
        EXPECT_EQ(bank.find("bad"), nullptr);
        EXPECT_NE(bank.find("good"), nullptr);
    }
}

TEST_F(BrokenSounds, UnreadableFilesGiveOneLineAndAnEmptyBank) {
    eng::SoundBank bank;
    // Filled first, so that the empty bank after the first broken file shows a failed load also
    // drops what was there before.
    ASSERT_TRUE(load(R"({"good":{"layers":[{"wave":"sine","duration":0.1}]}})", bank).empty());
    ASSERT_NE(bank.find("good"), nullptr);

    // JSON that breaks off, valid JSON that is not an object, and an empty file.
    for (const char* text : {R"({"good": {"layers": [)", R"([1, 2])", ""}) {
        SCOPED_TRACE(text);
        auto errors = load(text, bank);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("sounds.json: ", 0), 0u) << errors[0];
        EXPECT_TRUE(bank.names().empty());
    }
    auto missing = bank.load(dir / "none.json");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].find("none.json: cannot open"), std::string::npos) << missing[0];
}

}  // namespace
