// The mixer on SDL's own audio. Most cases play on SDL's disk driver, a real device thread
// whose output goes to a file, so what a voice sounds like is read back sample by sample.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/backend/sdl/sdl_audio.h"

namespace {

namespace fs = std::filesystem;
using eng::sdl::SdlAudio;

nlohmann::json toneRecipe(double seconds) {
    return {{"layers", {{{"wave", "sine"}, {"freq", 440}, {"duration", seconds}, {"release", 0.01}}}}};
}

eng::Clip tone(double seconds, int rate) { return eng::synthesize(*eng::parseRecipe(toneRecipe(seconds)).recipe, rate); }

eng::Clip flat(double seconds, int16_t level) {
    eng::Clip c;
    c.samples.assign(size_t(seconds * c.rate), level);
    return c;
}

eng::SoundBank bankOf(std::vector<std::pair<std::string, eng::Clip>> sounds) {
    eng::SoundBank bank;
    for (auto& [name, clip] : sounds) bank.add(name, std::move(clip));
    return bank;
}

// A bank loaded from recipes, so its sounds are made only when asked for.
eng::SoundBank recipeBank(const nlohmann::json& recipes) {
    const fs::path file = fs::temp_directory_path() / ("carservice-sdl-audio-" + std::to_string(getpid()) + ".json");
    std::ofstream(file) << recipes.dump();
    eng::SoundBank bank;
    EXPECT_EQ(bank.load(file), std::vector<std::string>{});
    fs::remove(file);
    return bank;
}

// SDL_AUDIODRIVER (and the disk driver's file) set for one test, then put back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        if (const char* v = std::getenv("SDL_AUDIODRIVER")) saved_ = v;
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    ~AudioDriver() {
        if (saved_) setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        fs::remove(file_);
    }
    // What the device has played so far: mono 16-bit at the mixer's rate.
    std::vector<int16_t> output() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<int16_t> out(bytes.size() / 2);
        if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return out;
    }
    // The device plays in real time; this waits for it, not for game time.
    std::vector<int16_t> after(double seconds) const {
        const size_t until = output().size() + size_t(seconds * SdlAudio::kRate);
        for (int waited = 0; output().size() < until && waited < 3000; waited += 5) SDL_Delay(5);
        return output();
    }

private:
    fs::path file_ = fs::temp_directory_path() / ("carservice-sdl-audio-" + std::to_string(getpid()) + ".raw");
    std::optional<std::string> saved_;
};

// Calls update() as a frame would until `done`, for a few seconds at most.
template <class Done>
bool until(SdlAudio& audio, Done done) {
    for (int waited = 0; !done() && waited < 5000; waited += 5) {
        audio.update();
        SDL_Delay(5);
    }
    return done();
}

int loudest(const std::vector<int16_t>& s, size_t from = 0) {
    int m = 0;
    for (size_t i = from; i < s.size(); ++i) m = std::max(m, std::abs(int(s[i])));
    return m;
}

TEST(SdlAudio, PlaysPreparedSoundsAtTheirLengthAndRate) {
    AudioDriver disk("disk");
    std::vector<std::string> log;
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}, {"odd-rate", tone(0.2, 22050)}, {"empty", eng::Clip{}}});
    eng::SoundBank shorter = bankOf({{"long", tone(0.05, 44100)}});
    SdlAudio audio([&](std::string line) { log.push_back(std::move(line)); });
    audio.open();
    ASSERT_TRUE(audio.hasDevice()) << (log.empty() ? "" : log[0]);

    audio.prepare("long", bank);
    audio.prepare("odd-rate", bank);  // converted to the mixer's rate
    audio.prepare("empty", bank);
    audio.prepare("long", shorter);  // a second prepare keeps the first
    EXPECT_EQ(audio.play("unprepared", false, 1.f), -1);
    EXPECT_EQ(audio.play("empty", false, 1.f), -1);

    // 0.2 s at 22050 Hz plays 0.2 s at the mixer's rate.
    const size_t before = disk.output().size();
    const int once = audio.play("odd-rate", false, 1.f);
    ASSERT_GE(once, 0);
    ASSERT_TRUE(until(audio, [&] { return !audio.sounding(once); }));
    std::vector<int16_t> out = disk.after(0.05);
    auto first = std::find_if(out.begin() + long(before), out.end(), [](int16_t s) { return std::abs(s) > 50; });
    auto last = std::find_if(out.rbegin(), out.rend(), [](int16_t s) { return std::abs(s) > 50; });
    ASSERT_NE(first, out.end());
    EXPECT_NEAR(double(out.rend() - last - (first - out.begin())) / SdlAudio::kRate, 0.2, 0.01);

    const int loop = audio.play("long", true, 0.5f);
    ASSERT_GE(loop, 0);
    EXPECT_NE(loop, once);
    EXPECT_TRUE(audio.sounding(loop));
    audio.stop(loop);
    // It fades out on the device's thread, then its channel ends.
    EXPECT_TRUE(until(audio, [&] { return !audio.sounding(loop); }));
    audio.stop(loop);
    audio.stop(-1);
    audio.stop(SdlAudio::kChannels);
    EXPECT_TRUE(log.empty());
}

TEST(SdlAudio, ALoopFadesInAndAStopFadesOutWithoutAJumpAtItsVolume) {
    AudioDriver disk("disk");
    // A flat level: any start or stop without a fade is a jump of the whole level.
    eng::SoundBank bank = bankOf({{"flat", flat(0.5, 16000)}});
    SdlAudio audio([](std::string) {});
    audio.open();
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("flat", bank);
    const size_t from = disk.output().size();
    const int voice = audio.play("flat", true, 0.5f);
    ASSERT_GE(voice, 0);
    disk.after(0.1);
    audio.stop(voice);
    ASSERT_TRUE(until(audio, [&] { return !audio.sounding(voice); }));
    std::vector<int16_t> out = disk.after(0.03);

    int largestStep = 0;
    for (size_t i = from + 1; i < out.size(); ++i) largestStep = std::max(largestStep, std::abs(out[i] - out[i - 1]));
    EXPECT_NEAR(loudest(out, from), 8000, 10);  // at half volume in between
    EXPECT_LT(largestStep, 8000 / 200);          // came and went over hundreds of samples
    EXPECT_EQ(out.back(), 0);
    // The voice played the bank's own samples; the fade and the volume went on the mix.
    const std::vector<int16_t>& kept = bank.shareMade("flat")->samples;
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](int16_t v) { return v == 16000; }));
}

TEST(SdlAudio, VoicesAddUpAndClipAtFullScale) {
    AudioDriver disk("disk");
    eng::SoundBank bank = bankOf({{"flat", flat(0.5, 12000)}});
    SdlAudio audio([](std::string) {});
    audio.open();
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("flat", bank);
    const size_t from = disk.output().size();
    for (int i = 0; i < 2; ++i) ASSERT_GE(audio.play("flat", false, 1.f), 0);
    EXPECT_EQ(loudest(disk.after(0.1), from), 24000);
    for (int i = 0; i < 2; ++i) ASSERT_GE(audio.play("flat", false, 1.f), 0);
    EXPECT_EQ(loudest(disk.after(0.1), from), 32767);
}

TEST(SdlAudio, RunsOutOfChannelsGracefully) {
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}});
    SdlAudio audio([](std::string) {});
    audio.open();
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", bank);
    std::vector<int> voices;
    for (int i = 0; i < SdlAudio::kChannels; ++i) voices.push_back(audio.play("long", true, 0.1f));
    for (int v : voices) EXPECT_GE(v, 0);
    EXPECT_EQ(audio.play("long", false, 0.1f), -1);
    audio.stop(voices[3]);
    EXPECT_EQ(audio.play("long", false, 0.1f), voices[3]);  // fading out, the only one to give up
    EXPECT_EQ(audio.play("long", false, 0.1f), -1);
}

TEST(SdlAudio, PausedVoicesHoldAndNewOnesWaitWithThem) {
    AudioDriver disk("disk");
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}});
    SdlAudio audio([](std::string) {});
    audio.open();
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", bank);
    const int before = audio.play("long", true, 0.5f);
    disk.after(0.05);
    audio.pauseAll();
    const int during = audio.play("long", false, 0.5f);
    ASSERT_GE(before, 0);
    ASSERT_GE(during, 0);
    disk.after(0.03);  // what was mixed before the pause is out
    size_t from = disk.output().size();
    EXPECT_EQ(loudest(disk.after(0.1), from), 0);
    EXPECT_TRUE(audio.sounding(before));
    EXPECT_TRUE(audio.sounding(during));
    audio.resumeAll();
    from = disk.output().size();
    EXPECT_GT(loudest(disk.after(0.1), from), 1000);
}

TEST(SdlAudio, ADeviceThatGoesAndComesBringsTheLoopsBack) {
    std::vector<std::string> log;
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}});
    SdlAudio audio([&](std::string line) { log.push_back(std::move(line)); });
    audio.open();
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", bank);
    const int music = audio.play("long", true, 0.5f);
    const int once = audio.play("long", false, 0.5f);
    const int stopped = audio.play("long", true, 0.5f);
    audio.stop(stopped);

    // The dummy driver always has a device, so losing it here is closing and reopening.
    audio.deviceRemoved();
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_TRUE(audio.sounding(music));
    EXPECT_FALSE(audio.sounding(once));
    EXPECT_FALSE(audio.sounding(stopped));

    audio.pauseAll();
    audio.deviceRemoved();
    EXPECT_TRUE(audio.sounding(music));  // still away: the loop is back, but holds
    audio.deviceAdded();                 // nothing to do: the mixer already has a device
    audio.resumeAll();
    EXPECT_TRUE(audio.sounding(music));
    audio.stop(music);
    EXPECT_TRUE(log.empty()) << log.front();
}

// A scene's sounds need not be made before it shows: a voice asked of a sound still being
// synthesised holds its channel and starts once the sound is made; a stop before that
// keeps it silent.
TEST(SdlAudio, VoicesOfSoundsStillBeingMadeStartWhenTheyAreReady) {
    AudioDriver disk("disk");
    eng::SoundBank bank = recipeBank({{"music", toneRecipe(2)}, {"click", toneRecipe(0.1)}});
    ASSERT_EQ(bank.shareMade("music"), nullptr);
    SdlAudio audio([](std::string) {});
    audio.open();
    ASSERT_TRUE(audio.hasDevice());

    audio.prepare("music", bank);
    audio.prepare("click", bank);
    const size_t from = disk.output().size();
    const int music = audio.play("music", true, 0.5f);
    const int stopped = audio.play("click", false, 0.5f);
    ASSERT_GE(music, 0);
    ASSERT_GE(stopped, 0);
    EXPECT_NE(music, stopped);
    audio.stop(stopped);
    EXPECT_FALSE(audio.sounding(stopped));
    EXPECT_TRUE(until(audio, [&] { return loudest(disk.output(), from) > 1000; }));
    EXPECT_TRUE(audio.sounding(music));
    EXPECT_NE(bank.shareMade("music"), nullptr);
    EXPECT_FALSE(audio.sounding(stopped));
}

// The window holds the sounds of a scene or two: what no scene near needs is let go once
// no voice plays it, and made again if it is asked for after all. A sound no scene
// prepared (the press sound) is made when first played, its voice starting once it is.
TEST(SdlAudio, LetsGoOfSoundsNoSceneNearNeedsAndMakesOthersWhenFirstPlayed) {
    AudioDriver disk("disk");
    eng::SoundBank bank = recipeBank(
        {{"music", toneRecipe(2)}, {"click", toneRecipe(0.1)}, {"spray", toneRecipe(0.3)}, {"tap", toneRecipe(0.3)}});
    SdlAudio audio([](std::string) {});
    audio.open();
    ASSERT_TRUE(audio.hasDevice());

    for (const char* sound : {"music", "click", "spray"}) audio.prepare(sound, bank);
    const int music = audio.play("music", true, 0.5f);
    ASSERT_TRUE(until(audio, [&] { return bank.shareMade("spray") != nullptr; }));
    audio.keepOnly({"click"});
    EXPECT_TRUE(audio.sounding(music));  // playing: kept, whatever the scene asks
    EXPECT_NE(bank.shareMade("music"), nullptr);
    EXPECT_NE(bank.shareMade("click"), nullptr);
    EXPECT_EQ(bank.shareMade("spray"), nullptr);

    audio.stop(music);
    ASSERT_TRUE(until(audio, [&] { return !audio.sounding(music); }));
    size_t from = disk.after(0.03).size();
    const int spray = audio.play("spray", false, 0.5f);
    ASSERT_GE(spray, 0);
    EXPECT_TRUE(until(audio, [&] { return loudest(disk.output(), from) > 1000; }));
    ASSERT_TRUE(until(audio, [&] { return !audio.sounding(spray); }));
    from = disk.after(0.03).size();
    const int tap = audio.play("tap", false, 0.5f);
    ASSERT_GE(tap, 0);
    EXPECT_TRUE(until(audio, [&] { return loudest(disk.output(), from) > 1000; }));

    ASSERT_TRUE(until(audio, [&] { return !audio.sounding(tap); }));
    audio.keepOnly({});
    for (const char* sound : {"music", "click", "spray", "tap"}) EXPECT_EQ(bank.shareMade(sound), nullptr) << sound;
}

// The device opens after the first frame: what is asked for before waits for it, made
// only once there is a device to play it.
TEST(SdlAudio, WhatIsAskedForBeforeTheDeviceOpensWaitsForIt) {
    AudioDriver disk("disk");
    eng::SoundBank bank = recipeBank({{"music", toneRecipe(2)}});
    SdlAudio audio([](std::string) {});
    audio.prepare("music", bank);
    const int music = audio.play("music", true, 0.5f);
    ASSERT_GE(music, 0);
    SDL_Delay(50);
    audio.update();
    EXPECT_EQ(bank.shareMade("music"), nullptr);
    EXPECT_FALSE(audio.hasDevice());

    audio.open();
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_TRUE(until(audio, [&] { return loudest(disk.output()) > 1000; }));
    EXPECT_TRUE(audio.sounding(music));
}

TEST(SdlAudio, WithoutADeviceLogsOnceAndPlaysSilently) {
    AudioDriver none("nonexistent");
    std::vector<std::string> log;
    {
        SdlAudio audio([&](std::string line) { log.push_back(std::move(line)); });
        eng::SoundBank bank = recipeBank({{"tone", toneRecipe(0.1)}});
        audio.prepare("tone", bank);
        const int early = audio.play("tone", true, 1.f);
        EXPECT_GE(early, 0);  // it waits for the device
        audio.open();
        audio.open();
        audio.update();
        EXPECT_FALSE(audio.sounding(early));
        audio.prepare("tone", bank);
        EXPECT_EQ(audio.play("tone", false, 1.f), -1);
        EXPECT_EQ(audio.play("tone", true, 1.f), -1);
        audio.stop(0);
        audio.deviceAdded();
        EXPECT_EQ(bank.shareMade("tone"), nullptr);  // nothing was made for no one
    }
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("playing silently"), std::string::npos) << log[0];
}

}  // namespace
