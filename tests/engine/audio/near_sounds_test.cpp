// What the window keeps made: the sounds of the scene on show and of what outlived the
// loads, the pieces those survivors take up next, and the next scene's own sounds.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/near_sounds.h"
#include "tests/engine/world_fixture.h"

namespace {

using namespace enginetest;
using Names = std::vector<std::string>;

TEST_F(WorldTest, NearSoundsAreTheShownScenesTheSurvivorsAndTheNextScenesOnTheChain) {
    traced.writeScene("Menu", R"({"objects": [
        {"name": "Music", "audio": {"sound": "menu", "loop": true, "pieces": {"Menu": "menu", "Work": "work", "End": "end"}}},
        {"name": "Sound", "audio": {"sound": "click"}}]})");
    traced.writeScene("Pick", R"({"objects": [{"name": "Panel", "children": [{"name": "Ding", "audio": {"sound": "ding"}}]}]})");
    traced.writeScene("Work", R"({"objects": [
        {"name": "Tools", "children": [{"name": "Spray", "audio": {"sound": "spray", "loop": true}}]},
        {"name": "Car", "audio": {"sound": "engine"}}]})");
    traced.writeScene("Side", R"({"objects": [{"name": "Off", "audio": {"sound": "never"}}]})");
    traced.writeScene("End", R"({"objects": [{"name": "Brush", "audio": {"sound": "brushes"}}]})");
    w.setBuildOrder(eng::BuildOrder{.scenes = {"Menu", "Pick", "Work", "Side", "End"}, .when = {{"Side", "side"}}});

    ASSERT_TRUE(w.loadSceneNow("Menu"));
    w.find("Music")->keepAcrossLoads();
    // The music's own piece for the next scene ("Pick" names none) is what it plays now.
    EXPECT_EQ(eng::nearSounds(w), (Names{"click", "ding", "menu"}));

    ASSERT_TRUE(w.loadSceneNow("Pick"));
    // A source made while playing (the press sound) joins once it exists.
    eng::GameObject* press = w.createObject("PressSound");
    press->keepAcrossLoads();
    press->add<eng::AudioSource>()->sound = "tap";
    EXPECT_EQ(eng::nearSounds(w), (Names{"ding", "engine", "menu", "spray", "tap", "work"}));

    // "Side" is off the chain without its setting: the music's piece for "End" is made ahead.
    ASSERT_TRUE(w.loadSceneNow("Work"));
    EXPECT_EQ(eng::nearSounds(w), (Names{"brushes", "end", "engine", "spray", "tap", "work"}));

    ASSERT_TRUE(w.loadSceneNow("End"));
    EXPECT_EQ(eng::nearSounds(w), (Names{"brushes", "end", "tap"}));
    EXPECT_EQ(traced.errors(), Names{});
}

}  // namespace
