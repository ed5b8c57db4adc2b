#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/sound_recipe.h"
#include "engine/audio/synth.h"
#include "engine/backend/sdl/sdl_mixer_audio.h"

#include <nlohmann/json.hpp>

namespace {

using eng::sdl::SdlMixerAudio;

eng::Clip tone(double seconds, int rate) {
    auto parsed = eng::parseRecipe(nlohmann::json{
        {"layers", {{{"wave", "sine"}, {"freq", 440}, {"duration", seconds}, {"release", 0.01}}}}});
    return eng::synthesize(*parsed.recipe, rate);
}

// CTest runs this with SDL_AUDIODRIVER=dummy: a real mixer and device thread, no speakers.
TEST(SdlMixerAudio, PlaysAndStopsPreparedSounds) {
    std::vector<std::string> log;
    auto audio = std::make_unique<SdlMixerAudio>([&](std::string line) { log.push_back(std::move(line)); });
    ASSERT_TRUE(audio->hasDevice()) << (log.empty() ? "" : log[0]);
    EXPECT_TRUE(log.empty());

    audio->prepare("long", tone(5, 44100));
    audio->prepare("odd-rate", tone(0.2, 22050));  // converted to the device's rate
    audio->prepare("empty", eng::Clip{});
    audio->prepare("long", tone(0.05, 44100));     // a second prepare keeps the first chunk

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
    EXPECT_FALSE(Mix_Playing(loop));
    audio->stop(loop);
    audio->stop(-1);
    audio->stop(SdlMixerAudio::kChannels);
    EXPECT_TRUE(log.empty());
}

TEST(SdlMixerAudio, RunsOutOfChannelsGracefully) {
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", tone(5, 44100));
    std::vector<int> voices;
    for (int i = 0; i < SdlMixerAudio::kChannels; ++i) voices.push_back(audio.play("long", true, 0.1f));
    for (int v : voices) EXPECT_GE(v, 0);
    EXPECT_EQ(audio.play("long", false, 0.1f), -1);
    audio.stop(voices[3]);
    EXPECT_EQ(audio.play("long", false, 0.1f), voices[3]);  // the only free channel
}

TEST(SdlMixerAudio, PausedVoicesHoldAndNewOnesWaitWithThem) {
    SdlMixerAudio audio([](std::string) {});
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", tone(5, 44100));
    int before = audio.play("long", true, 0.5f);
    audio.pauseAll();
    int during = audio.play("long", false, 0.5f);
    EXPECT_TRUE(Mix_Paused(before));
    EXPECT_TRUE(Mix_Paused(during));
    audio.resumeAll();
    EXPECT_FALSE(Mix_Paused(before));
    EXPECT_FALSE(Mix_Paused(during));
    EXPECT_TRUE(Mix_Playing(before));
}

TEST(SdlMixerAudio, ADeviceThatGoesAndComesBringsTheLoopsBack) {
    std::vector<std::string> log;
    SdlMixerAudio audio([&](std::string line) { log.push_back(std::move(line)); });
    ASSERT_TRUE(audio.hasDevice());
    audio.prepare("long", tone(5, 44100));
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

TEST(SdlMixerAudio, WithoutADeviceLogsOnceAndPlaysSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    std::vector<std::string> log;
    {
        auto audio = SdlMixerAudio::makeSdlAudio([&](std::string line) { log.push_back(std::move(line)); });
        audio->prepare("tone", tone(0.1, 44100));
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
