// The background music keeper: one music object across every load, never restarted.
#include "tests/game/game_world.h"

#include "engine/audio/audio_source.h"
#include "game/effects/bg_sound_controller.h"

namespace {

using gametest::kContent;
const std::filesystem::path kFixture = CARSERVICE_SOURCE_DIR "/tests/fixtures/frontend";

class Music : public ::testing::Test, public gametest::GameWorld {
protected:
    eng::World& open(const std::filesystem::path& content, const std::string& firstScene) {
        reopen(content);
        EXPECT_TRUE(world->loadSceneNow(firstScene));
        drive->frames(1);
        return *world;
    }

    // Every live object of that name, wherever it sits.
    std::vector<eng::GameObject*> all(std::string_view name) {
        std::vector<eng::GameObject*> out;
        auto visit = [&](auto& self, eng::GameObject* o) -> void {
            if (o->destroyed()) return;
            if (o->name() == name) out.push_back(o);
            for (eng::GameObject* c : o->children()) self(self, c);
        };
        for (eng::GameObject* r : world->roots()) visit(visit, r);
        return out;
    }

    int musicStarts() {
        int n = 0;
        for (auto& e : traced("sound")) n += e["object"] == "BgSound" && e["action"] == "play";
        return n;
    }
};

TEST_F(Music, OneMusicObjectPlaysOnAcrossReturnsToTheMenu) {
    open(kContent, "1Menu");
    ASSERT_EQ(all("BgSound").size(), 1u);
    eng::GameObject* music = all("BgSound")[0];
    EXPECT_TRUE(music->audio().isPlaying());
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(world->loadSceneNow("2Selection"));
        drive->frames(1);
        EXPECT_TRUE(music->audio().isPlaying());
        drive->escape();
        ASSERT_EQ(world->sceneName(), "1Menu");
        drive->frames(1);
        ASSERT_EQ(all("BgSound").size(), 1u);
        EXPECT_EQ(all("BgSound")[0], music);
        EXPECT_TRUE(music->audio().isPlaying());
    }
    EXPECT_EQ(musicStarts(), 1);
    EXPECT_EQ(game::BgSoundController::Instance, music->get<game::BgSoundController>());
}

// The round's music: the menu's piece until a car is chosen, the stations' through every
// station, the showcase's in the showcase, the menu's again back home; one object, started once.
TEST_F(Music, EachPartOfTheRoundHasItsPieceAndTheMusicNeverRestarts) {
    open(kContent, "1Menu");
    eng::GameObject* music = all("BgSound")[0];
    const std::pair<const char*, const char*> round[] = {
        {"2Selection", "music"}, {"3Washing", "music_stations"}, {"4DentRepairing", "music_stations"},
        {"13Bumpers", "music_stations"}, {"14Final", "music_showcase"}, {"2Selection", "music"},
        {"3Washing", "music_stations"}, {"1Menu", "music"}};
    for (auto [scene, piece] : round) {
        ASSERT_TRUE(world->loadSceneNow(scene));
        drive->frames(1);
        EXPECT_EQ(music->audio().sound, piece) << scene;
        EXPECT_TRUE(music->audio().isPlaying()) << scene;
    }
    EXPECT_EQ(musicStarts(), 1);
    std::vector<std::string> pieces;
    for (auto& e : traced("sound"))
        if (e["object"] == "BgSound" && e["action"] == "piece") pieces.push_back(e["sound"]);
    EXPECT_EQ(pieces, (std::vector<std::string>{"music_stations", "music_showcase", "music", "music_stations", "music"}));
}

// Should the surviving keeper ever go, the next music object must take its place instead
// of removing itself against a keeper that no longer exists.
TEST_F(Music, AKeeperThatIsGoneLeavesRoomForTheNext) {
    open(kContent, "1Menu");
    all("BgSound")[0]->destroy();
    drive->frames(1);
    EXPECT_EQ(game::BgSoundController::Instance, nullptr);
    ASSERT_TRUE(world->loadSceneNow("1Menu"));
    drive->frames(1);
    ASSERT_EQ(all("BgSound").size(), 1u);
    EXPECT_TRUE(all("BgSound")[0]->persistent());
    EXPECT_TRUE(all("BgSound")[0]->audio().isPlaying());

    open(kContent, "1Menu");  // a new world: the old keeper went with the old one
    ASSERT_EQ(all("BgSound").size(), 1u);
    EXPECT_TRUE(all("BgSound")[0]->audio().isPlaying());
}

TEST_F(Music, AKeeperInsideAGroupSurvivesAloneAsARoot) {
    open(kFixture, "Nested");
    eng::GameObject* music = all("BgSound")[0];
    EXPECT_EQ(music->parent(), nullptr);
    music->audio().play();
    ASSERT_TRUE(world->loadSceneNow("Other"));
    drive->frames(1);
    EXPECT_EQ(all("Menu").size(), 0u);
    ASSERT_EQ(all("BgSound").size(), 1u);
    EXPECT_TRUE(music->audio().isPlaying());
    ASSERT_TRUE(world->loadSceneNow("Nested"));
    drive->frames(1);
    EXPECT_EQ(all("BgSound").size(), 1u);
    EXPECT_EQ(all("Menu").size(), 1u);
}

}  // namespace
