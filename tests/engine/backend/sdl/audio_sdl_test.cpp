#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/backend/sdl/sdl_mixer_audio.h"

#include <nlohmann/json.hpp>

namespace {

using eng::sdl::SdlMixerAudio;

nlohmann::json toneRecipe(double seconds) {
    return {{"layers", {{{"wave", "sine"}, {"freq", 440}, {"duration", seconds}, {"release", 0.01}}}}};
}

eng::Clip tone(double seconds, int rate) { return eng::synthesize(*eng::parseRecipe(toneRecipe(seconds)).recipe, rate); }

// A bank of sounds made already.
eng::SoundBank bankOf(std::vector<std::pair<std::string, eng::Clip>> sounds) {
    eng::SoundBank bank;
    for (auto& [name, clip] : sounds) bank.add(name, std::move(clip));
    return bank;
}

// CTest runs this with SDL_AUDIODRIVER=dummy: a real mixer and device thread, no speakers.
TEST(SdlMixerAudio, PlaysAndStopsPreparedSounds) {
    std::vector<std::string> log;
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}, {"odd-rate", tone(0.2, 22050)}, {"empty", eng::Clip{}}});
    eng::SoundBank shorter = bankOf({{"long", tone(0.05, 44100)}});
    auto audio = std::make_unique<SdlMixerAudio>([&](std::string line) { log.push_back(std::move(line)); });
    ASSERT_TRUE(audio->hasDevice()) << (log.empty() ? "" : log[0]);
    EXPECT_TRUE(log.empty());

    audio->prepare("long", bank);
    audio->prepare("odd-rate", bank);  // converted to the device's rate
    audio->prepare("empty", bank);
    audio->prepare("long", shorter);   // a second prepare keeps the first chunk

    int loop = audio->play("long", true, 0.5f);
    int once = audio->play("odd-rate", false, 2.f);
    ASSERT_GE(loop, 0);
    ASSERT_GE(once, 0);
    EXPECT_NE(loop, once);
    EXPECT_EQ(audio->play("unprepared", false, 1.f), -1);
    EXPECT_EQ(audio->play("empty", false, 1.f), -1);

    // The chunk is in the device's format: 0.2 s at 22050 Hz mono became 0.2 s at the device rate.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    const Mix_Chunk* chunk = Mix_GetChunk(once);
    ASSERT_NE(chunk, nullptr);
    double frameBytes = channels * SDL_AUDIO_BITSIZE(format) / 8.0;
    EXPECT_NEAR(chunk->alen / frameBytes / rate, 0.2, 0.002);
    EXPECT_NEAR(Mix_GetChunk(loop)->alen / frameBytes / rate, 5, 0.01);

    EXPECT_TRUE(Mix_Playing(loop));
    audio->stop(loop);
    // It fades out on the device's thread, then its channel ends.
    for (int waited = 0; Mix_Playing(loop) && waited < 2000; waited += 5) SDL_Delay(5);
    EXPECT_FALSE(Mix_Playing(loop));
    audio->stop(loop);
    audio->stop(-1);
    audio->stop(SdlMixerAudio::kChannels);
    EXPECT_TRUE(log.empty());
}

// What the device is given, caught after the mixer.
struct Output {
    std::mutex lock;
    std::vector<int16_t> samples;
    static void catchMix(void* self, Uint8* stream, int bytes) {
        auto& o = *static_cast<Output*>(self);
        std::lock_guard hold(o.lock);
        auto* s = reinterpret_cast<const int16_t*>(stream);
        o.samples.insert(o.samples.end(), s, s + bytes / 2);
    }
    size_t size() {
        std::lock_guard hold(lock);
        return samples.size();
    }
    // The device thread mixes in real time; this waits for it, not for game time.
    void waitFor(size_t more) {
        size_t until = size() + more;
        for (int waited = 0; size() < until && waited < 3000; waited += 5) SDL_Delay(5);
    }
};

TEST(SdlMixerAudio, ALoopFadesInAndAStopFadesOutWithoutAJump) {
    eng::Clip flat;
    flat.samples.assign(22050, 16000);
    eng::SoundBank bank = bankOf({{"flat", flat}});
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    // A flat level: any start or stop without a fade is a jump of the whole level.
    audio.prepare("flat", bank);

    Output out;
    Mix_SetPostMix(&Output::catchMix, &out);
    int voice = audio.play("flat", true, 1.f);
    ASSERT_GE(voice, 0);
    out.waitFor(size_t(rate * channels / 10));
    audio.stop(voice);
    for (int waited = 0; Mix_Playing(voice) && waited < 2000; waited += 5) SDL_Delay(5);
    out.waitFor(size_t(rate * channels / 50));
    Mix_SetPostMix(nullptr, nullptr);

    std::lock_guard hold(out.lock);
    int largestStep = 0, loudest = 0;
    for (size_t i = size_t(channels); i < out.samples.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(out.samples[i] - out.samples[i - size_t(channels)]));
        loudest = std::max(loudest, int(out.samples[i]));
    }
    EXPECT_GT(loudest, 15000);                // it played at its level in between
    EXPECT_LT(largestStep, 16000 / 200);      // and came and went over hundreds of samples
    EXPECT_EQ(out.samples.back(), 0);
    // The voice played the bank's own samples; the fades went on the mix, not on them.
    const std::vector<int16_t>& kept = bank.shareMade("flat")->samples;
    EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [](int16_t v) { return v == 16000; }));
}

TEST(SdlMixerAudio, RunsOutOfChannelsGracefully) {
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}});
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", bank);
    std::vector<int> voices;
    for (int i = 0; i < SdlMixerAudio::kChannels; ++i) voices.push_back(audio.play("long", true, 0.1f));
    for (int v : voices) EXPECT_GE(v, 0);
    EXPECT_EQ(audio.play("long", false, 0.1f), -1);
    audio.stop(voices[3]);
    EXPECT_EQ(audio.play("long", false, 0.1f), voices[3]);  // fading out, the only one to give up
    EXPECT_EQ(audio.play("long", false, 0.1f), -1);
}

TEST(SdlMixerAudio, PausedVoicesHoldAndNewOnesWaitWithThem) {
    eng::SoundBank bank;  // outlives the mixer, which plays its samples
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());
    // Made after the device opened: SDL_mixer marks a pause with the tick count, and a
    // pause in SDL's very first millisecond (tick 0) would read as none.
    bank = bankOf({{"long", tone(5, 44100)}});
    audio.prepare("long", bank);
    int before = audio.play("long", true, 0.5f);
    audio.pauseAll();
    int during = audio.play("long", false, 0.5f);
    ASSERT_GE(before, 0);
    ASSERT_GE(during, 0);
    EXPECT_TRUE(Mix_Paused(before));
    EXPECT_TRUE(Mix_Paused(during));
    audio.resumeAll();
    EXPECT_FALSE(Mix_Paused(before));
    EXPECT_FALSE(Mix_Paused(during));
    EXPECT_TRUE(Mix_Playing(before));
}

TEST(SdlMixerAudio, ADeviceThatGoesAndComesBringsTheLoopsBack) {
    std::vector<std::string> log;
    eng::SoundBank bank = bankOf({{"long", tone(5, 44100)}});
    SdlMixerAudio audio([&](std::string line) { log.push_back(std::move(line)); });
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", bank);
    int music = audio.play("long", true, 0.5f);
    int once = audio.play("long", false, 0.5f);
    int stopped = audio.play("long", true, 0.5f);
    audio.stop(stopped);

    // The dummy driver always has a device, so losing it here is closing and reopening.
    audio.deviceRemoved();
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_TRUE(Mix_Playing(music));
    EXPECT_FALSE(Mix_Playing(once));
    EXPECT_FALSE(Mix_Playing(stopped));
    EXPECT_EQ(Mix_Volume(music, -1), 64);

    audio.pauseAll();
    audio.deviceRemoved();
    EXPECT_TRUE(Mix_Paused(music));  // still away: the loop is back, but holds
    audio.deviceAdded();             // nothing to do: the mixer already has a device
    audio.resumeAll();
    EXPECT_TRUE(Mix_Playing(music));
    audio.stop(music);
    EXPECT_TRUE(log.empty()) << log.front();
}

// A scene's sounds need not be made before it shows: a voice asked of a sound still being
// synthesised holds its channel and starts once the sound is made; a stop before that
// keeps it silent.
TEST(SdlMixerAudio, VoicesOfSoundsStillBeingMadeStartWhenTheyAreReady) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "carservice-audio-test-sounds.json";
    std::ofstream(file) << nlohmann::json{{"music", toneRecipe(2)}, {"click", toneRecipe(0.1)}}.dump();
    eng::SoundBank bank;
    ASSERT_EQ(bank.load(file), std::vector<std::string>{});
    ASSERT_EQ(bank.shareMade("music"), nullptr);
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());

    audio.prepare("music", bank);
    audio.prepare("click", bank);
    const int music = audio.play("music", true, 0.5f);
    const int stopped = audio.play("click", false, 0.5f);
    ASSERT_GE(music, 0);
    ASSERT_GE(stopped, 0);
    EXPECT_NE(music, stopped);
    audio.stop(stopped);
    // The synthesis runs on the backend's thread, in real time; update() is the frame's call.
    for (int waited = 0; !Mix_Playing(music) && waited < 5000; waited += 5) {
        audio.update();
        SDL_Delay(5);
    }
    EXPECT_TRUE(Mix_Playing(music));
    EXPECT_NE(bank.shareMade("music"), nullptr);
    EXPECT_FALSE(Mix_Playing(stopped));
    audio.stop(music);
    std::filesystem::remove(file);
}

// The window holds the sounds of a scene or two: what no scene near needs is let go once
// no voice plays it, and made again if it is asked for after all. A sound no scene
// prepared (the press sound) is made when first played, its voice starting once it is.
TEST(SdlMixerAudio, LetsGoOfSoundsNoSceneNearNeedsAndMakesOthersWhenFirstPlayed) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "carservice-audio-near-sounds.json";
    std::ofstream(file) << nlohmann::json{{"music", toneRecipe(2)}, {"click", toneRecipe(0.1)},
                                          {"spray", toneRecipe(0.5)}, {"tap", toneRecipe(0.05)}}.dump();
    eng::SoundBank bank;
    ASSERT_EQ(bank.load(file), std::vector<std::string>{});
    std::filesystem::remove(file);
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());
    auto until = [&](auto done) {
        for (int waited = 0; !done() && waited < 5000; waited += 5) {
            audio.update();
            SDL_Delay(5);
        }
        return done();
    };

    for (const char* sound : {"music", "click", "spray"}) audio.prepare(sound, bank);
    const int music = audio.play("music", true, 0.5f);
    ASSERT_TRUE(until([&] { return Mix_Playing(music) && bank.shareMade("spray"); }));
    audio.keepOnly({"click"});
    EXPECT_TRUE(Mix_Playing(music));  // playing: kept, whatever the scene asks
    EXPECT_NE(bank.shareMade("music"), nullptr);
    EXPECT_NE(bank.shareMade("click"), nullptr);
    EXPECT_EQ(bank.shareMade("spray"), nullptr);

    const int spray = audio.play("spray", false, 0.5f);
    const int tap = audio.play("tap", false, 0.5f);
    ASSERT_GE(spray, 0);
    ASSERT_GE(tap, 0);
    EXPECT_TRUE(until([&] { return Mix_Playing(spray) && Mix_Playing(tap); }));

    audio.stop(music);
    ASSERT_TRUE(until([&] { return !Mix_Playing(music) && !Mix_Playing(spray) && !Mix_Playing(tap); }));
    audio.keepOnly({});
    for (const char* sound : {"music", "click", "spray", "tap"}) EXPECT_EQ(bank.shareMade(sound), nullptr) << sound;
}

TEST(SdlMixerAudio, WithoutADeviceLogsOnceAndPlaysSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    std::vector<std::string> log;
    {
        auto audio = SdlMixerAudio::makeSdlAudio([&](std::string line) { log.push_back(std::move(line)); });
        eng::SoundBank bank = bankOf({{"tone", tone(0.1, 44100)}});
        audio->prepare("tone", bank);
        EXPECT_EQ(audio->play("tone", false, 1.f), -1);
        EXPECT_EQ(audio->play("tone", true, 1.f), -1);
        audio->stop(0);
    }
    if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("playing silently"), std::string::npos) << log[0];
}

}  // namespace
