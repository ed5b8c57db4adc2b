// The grown-ups' mutes on the menu's privacy panel, on the real first scene: a muted kind
// of sound plays no sound event, the music falls silent and comes back, and the choice is
// kept in the preferences across a restart.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "engine/platform/prefs.h"
#include "game/frontend/mute_toggles.h"

namespace {

class Mutes : public ::testing::Test, public gametest::GameWorld {
protected:
    void SetUp() override { start(); }
    // The app starting: its preferences, the saved mutes, the first scene, the menu in place.
    void start() {
        prefs_ = std::make_unique<eng::PrefStore>((dataDir() / "prefs.txt").string(), [](const std::string&) {});
        world->platform().prefs = prefs_.get();
        game::applySavedMutes(*world);
        ASSERT_TRUE(world->loadSceneNow("1Menu"));
        drive->wait(4.5);
    }
    void restart() {
        reopen(gametest::kContent);
        start();
    }
    // Sound events since `from`, as "object action".
    std::vector<std::string> soundsSince(size_t from) {
        auto all = traced("sound");
        std::vector<std::string> out;
        for (size_t i = from; i < all.size(); ++i)
            out.push_back(all[i]["object"].get<std::string>() + " " + all[i]["action"].get<std::string>());
        return out;
    }
    bool crossedOut(const char* button) { return obj(button)->child(0)->activeSelf(); }
    std::unique_ptr<eng::PrefStore> prefs_;
};

using Sounds = std::vector<std::string>;

TEST_F(Mutes, AMutedKindPlaysNoSoundEventAndTheMusicComesBack) {
    ASSERT_TRUE(drive->tap("privacybtn"));
    ASSERT_FALSE(crossedOut("SoundsBtn"));
    ASSERT_TRUE(drive->tap("SoundsBtn"));
    EXPECT_TRUE(crossedOut("SoundsBtn"));
    size_t mark = traced("sound").size();
    ASSERT_TRUE(drive->tap("OkBtn"));
    ASSERT_TRUE(drive->tap("RateBtn"));  // its click is muted
    EXPECT_EQ(soundsSince(mark), Sounds{});
    EXPECT_TRUE(obj("Sound")->audio().isPlaying());  // the game sees no difference

    ASSERT_TRUE(drive->tap("privacybtn"));
    ASSERT_TRUE(drive->tap("MusicBtn"));
    EXPECT_EQ(soundsSince(mark), Sounds{"BgSound stop"});
    EXPECT_TRUE(obj("BgSound")->audio().isPlaying());
    ASSERT_TRUE(drive->tap("MusicBtn"));
    ASSERT_TRUE(drive->tap("SoundsBtn"));  // back on: the click tells so
    EXPECT_EQ(soundsSince(mark), (Sounds{"BgSound stop", "BgSound play", "Sound play"}));
}

TEST_F(Mutes, TheChoiceSurvivesARestart) {
    ASSERT_TRUE(drive->tap("privacybtn"));
    ASSERT_TRUE(drive->tap("MusicBtn"));
    ASSERT_TRUE(drive->tap("SoundsBtn"));
    size_t mark = traced("sound").size();
    restart();
    drive->wait(2);
    ASSERT_TRUE(drive->tap("privacybtn"));
    EXPECT_TRUE(crossedOut("MusicBtn"));
    EXPECT_TRUE(crossedOut("SoundsBtn"));
    ASSERT_TRUE(drive->tap("OkBtn"));
    EXPECT_EQ(soundsSince(mark), Sounds{});
    EXPECT_TRUE(obj("BgSound")->audio().isPlaying());
}

}  // namespace
