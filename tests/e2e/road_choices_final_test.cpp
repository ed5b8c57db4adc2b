// The choice stations and the final showcase as the road plays them: every scene in chain
// order, the choices stored and shown in the showcase, the end panel's timing at 1/60 s
// and 1/30 s, the video ad at the end, and replay.
#include "road_fixture.h"

#include <algorithm>

namespace {

using namespace road;

const Trip& road(float frameTime) { return frameTime > 0.02f ? trip30() : trip(); }

bool active(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["active"].get<bool>();
}

class ChoicesAndFinal : public testing::TestWithParam<float> {
protected:
    const Trip& r = road(GetParam());
};

TEST_P(ChoicesAndFinal, PlaysEverySceneInChainOrderToTheEndPanelAndReplay) {
    EXPECT_EQ(r.code, 0);
    std::vector<std::string> loaded;
    for (auto& e : r.where([](const json& e) { return e["event"] == "scene" && !e.contains("request"); }))
        loaded.push_back(e["name"]);
    const std::vector<std::string> tail = {"6Paints", "9FrontsLight", "10TopLight", "11Stickers", "13Bumpers",
                                           "14Final", "2Selection"};
    ASSERT_GE(loaded.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(loaded.end() - tail.size(), loaded.end()), tail);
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
    // The road picks car 3, the yellow one.
    const std::string car = "Cars/CarYellow/";
    for (const std::string shown : {"FrontsLight/FrontLight3", "BackLights/BackLight2", "TopLights/TopLight4",
                                    "Stickers/Sticker6", "Bumpers/Bumper2"}) {
        EXPECT_TRUE(active(final[0], car + shown)) << shown;
    }
    // The paint shop's colour, and only it, at full strength.
    int shownColours = 0;
    for (auto& o : final[0]["objects"]) {
        const std::string path = o["path"];
        if (path.rfind(car + "CarBodyColors/", 0) != 0 || std::count(path.begin(), path.end(), '/') != 3) continue;
        if (!o["active"].get<bool>()) continue;
        ++shownColours;
        EXPECT_FLOAT_EQ(o["alpha"].get<float>(), 1) << path;
    }
    EXPECT_EQ(shownColours, 1) << "colour " << game["Color"];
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
