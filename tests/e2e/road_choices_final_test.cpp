// The choice stations and the final showcase as a stretch of the road plays them: every
// scene in chain order, the choices stored and shown in the showcase, the end panel's
// timing at 1/60 s and 1/30 s, the video ad at the end, and replay.
#include "road_fixture.h"

#include <cmath>
#include <map>
#include <memory>

#include "game/core/state/game_manager.h"
#include "game/core/state/test_reset.h"

namespace {

using namespace road;

const Trip& stretch(float frameTime) {
    static std::map<float, std::unique_ptr<Trip>> trips;
    auto& t = trips[frameTime];
    if (!t) {
        game::resetGameForTests();
        game::GameManager::Instance().carNmbr = 1;
        game::GameManager::Instance().Color = 5;  // as the paint shop left it
        t = std::make_unique<Trip>(fixture::readFile(fixture::source("tests/e2e/stations/09_choices_final.script")),
                                   "9FrontsLight", frameTime, "choices_final_" + std::to_string(std::lround(1 / frameTime)));
    }
    return *t;
}

bool active(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["active"].get<bool>();
}

class ChoicesAndFinal : public testing::TestWithParam<float> {
protected:
    const Trip& r = stretch(GetParam());
};

TEST_P(ChoicesAndFinal, PlaysEverySceneInChainOrderToTheEndPanelAndReplay) {
    EXPECT_EQ(r.code, 0);
    std::vector<std::string> loaded;
    for (auto& e : r.where([](const json& e) { return e["event"] == "scene" && !e.contains("request"); }))
        loaded.push_back(e["name"]);
    EXPECT_EQ(loaded, (std::vector<std::string>{"9FrontsLight", "10TopLight", "11Stickers", "13Bumpers", "14Final",
                                                "2Selection"}));
}

TEST_P(ChoicesAndFinal, ChoicesAreStoredAndTheShowcaseShowsThemAll) {
    auto final = r.dumps("14Final");
    ASSERT_GE(final.size(), 2u);
    const json& game = final[0]["game"];
    EXPECT_EQ(game["FrontL"], 2);
    EXPECT_EQ(game["BackL"], 1);
    EXPECT_EQ(game["TopL"], 3);
    EXPECT_EQ(game["Sticker"], 5);
    EXPECT_EQ(game["Bumper"], 1);
    const std::string car = "Cars/CarBlue/";
    for (const char* shown : {"FrontsLight/FrontLight3", "BackLights/BackLight2", "TopLights/TopLight4",
                              "Stickers/Sticker6", "Bumpers/Bumper2", "CarBodyColors/White"})
        EXPECT_TRUE(active(final[0], car + shown)) << shown;
    const json* colour = object(final[0], car + "CarBodyColors/White");
    ASSERT_NE(colour, nullptr);
    EXPECT_FLOAT_EQ((*colour)["alpha"].get<float>(), 1);
}

TEST_P(ChoicesAndFinal, TheEndPanelComesWithTheSecondVideoAdElevenSecondsAfterTheFadeOut) {
    auto ads = r.where([](const json& e) { return e["event"] == "ad" && e["call"] == "showtarnexAds"; });
    ASSERT_EQ(ads.size(), 1u);
    size_t showcase = r.indexOf(scene("14Final"));
    double start = r.events[showcase]["t"];
    // Car in 1.96 s, fade-in 5 s, rolling to the middle 10.44 s, fade-out 5 s, then 11 s;
    // each fade ends a frame or two after its last step.
    double expected = 1.96 + 5 + 14.61 / 1.4 + 5 + 11, took = ads[0]["t"].get<double>() - start;
    EXPECT_GE(took, expected - GetParam());
    EXPECT_LE(took, expected + 6 * GetParam());
    auto end = r.dumps("14Final").back();
    const json* panel = object(end, "NextBtn");
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR((*panel)["x"].get<double>(), 13.83, 1e-3);
    EXPECT_FALSE(active(end, "BrushGantry/Brushing"));
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, ChoicesAndFinal, testing::Values(1.0f / 60, 1.0f / 30));

}  // namespace
