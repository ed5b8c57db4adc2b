// The music's pieces: a source that outlives loads takes up the piece each scene names,
// sounding on without a stop or a play of its own, and a muted or silent one takes it up
// for when it next sounds.
#include <gtest/gtest.h>

#include "engine/audio/audio_mutes.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_bank.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;

// What the mixer was asked, as "play NAME" and "stop".
struct RecordingAudio final : eng::AudioBackend {
    std::vector<std::string> calls;
    int voices = 0;
    void prepare(const std::string&, const eng::SoundBank&) override {}
    int play(const std::string& sound, bool, float) override {
        calls.push_back("play " + sound);
        return voices++;
    }
    void stop(int) override { calls.push_back("stop"); }
};

class MusicPieces : public WorldTest {
protected:
    MusicPieces() {
        std::ofstream(w.contentDir() / "sounds.json") << R"({
          "menu": {"loop": true, "length": 0.5, "layers": [{"wave": "sine", "freq": 440, "duration": 0.5}]},
          "work": {"loop": true, "length": 0.5, "layers": [{"wave": "sine", "freq": 660, "duration": 0.5}]}
        })";
        bank.load(w.contentDir() / "sounds.json");
        w.platform().sounds = &bank;
        w.platform().audio = &mixer;
        traced.writeScene("Menu", R"({"objects": [{"name": "Music", "audio": {"sound": "menu", "loop": true,
                                      "pieces": {"Menu": "menu", "Work": "work"}}}]})");
        traced.writeScene("Work", R"({"objects": []})");
        traced.writeScene("More", R"({"objects": []})");
        EXPECT_TRUE(w.loadSceneNow("Menu"));
        music = w.find("Music");
        music->keepAcrossLoads();
        music->audio().music = true;
    }
    void load(const std::string& scene) {
        ASSERT_TRUE(w.loadSceneNow(scene));
        w.frame(kFrame);
    }
    // The music's sound events, as "ACTION" or "piece SOUND".
    std::vector<std::string> traced_() {
        std::vector<std::string> out;
        for (const auto& e : traced.events("sound"))
            out.push_back(e["action"].get<std::string>() + (e.contains("sound") ? " " + e["sound"].get<std::string>() : ""));
        return out;
    }
    using Lines = std::vector<std::string>;
    eng::SoundBank bank;
    RecordingAudio mixer;
    eng::GameObject* music = nullptr;
};

TEST_F(MusicPieces, APlayingSourceMovesToEachNamedScenesPieceAndKeepsItElsewhere) {
    music->audio().play();
    load("Work");
    EXPECT_EQ(music->audio().sound, "work");
    EXPECT_TRUE(music->audio().isPlaying());
    load("More");  // not named: the piece plays on
    EXPECT_EQ(music->audio().sound, "work");
    load("Menu");
    EXPECT_EQ(music->audio().sound, "menu");
    EXPECT_EQ(mixer.calls, (Lines{"play menu", "stop", "play work", "stop", "play menu"}));
    EXPECT_EQ(traced_(), (Lines{"play", "piece work", "piece menu"}));
    EXPECT_EQ(traced.errors(), Lines{});
}

TEST_F(MusicPieces, AMutedOrSilentSourceTakesUpThePieceForWhenItNextSounds) {
    music->audio().play();
    eng::setMutes(w, {.music = true});
    load("Work");
    EXPECT_TRUE(music->audio().isPlaying());
    eng::setMutes(w, {});
    EXPECT_EQ(mixer.calls, (Lines{"play menu", "stop", "play work"}));
    EXPECT_EQ(traced_(), (Lines{"play", "stop", "play"}));

    music->audio().stop();
    load("Menu");
    EXPECT_FALSE(music->audio().isPlaying());
    music->audio().play();
    EXPECT_EQ(mixer.calls.back(), "play menu");
}

}  // namespace
