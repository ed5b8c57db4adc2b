// The whole game as the road plays it, twice round: every scene in chain order, every ad
// at its point, the choices of each car stored and shown in its showcase, the end panel's
// timing at 1/60 s and 1/30 s, replay into a second car and home to the first scene.
#include "road_fixture.h"

#include <algorithm>

#include "engine/scene/build_order.h"

namespace {

using namespace road;

const Trip& road(float frameTime) { return frameTime > 0.02f ? trip30() : trip(); }

bool active(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["active"].get<bool>();
}

// One lap of the chain in build.json, from car selection on, with the rim station off.
std::vector<std::string> lapOfChain() {
    eng::BuildOrder order = eng::readBuildOrder(fixture::source("content"));
    std::vector<std::string> lap;
    for (std::string s = eng::nextOnChain(order, order.scenes.front(), {}); !s.empty(); s = eng::nextOnChain(order, s, {}))
        lap.push_back(s);
    return lap;
}

// What each car of the road is dressed in: the car, and per choice station the scene whose
// dump shows the choice just made, the stored field and the variant shown.
struct Dressed {
    const char* car;
    struct Pick {
        const char* scene;
        const char* field;
        int index;
        const char* variant;
    };
    std::vector<Pick> picks;
};
const Dressed kCars[] = {
    {"CarYellow",
     {{"9FrontsLight", "FrontL", 2, "FrontsLight/FrontLight3"},
      {"9FrontsLight", "BackL", 1, "BackLights/BackLight2"},
      {"10TopLight", "TopL", 3, "TopLights/TopLight4"},
      {"11Stickers", "Sticker", 5, "Stickers/Sticker6"},
      {"13Bumpers", "Bumper", 1, "Bumpers/Bumper2"}}},
    {"CarPink",
     {{"9FrontsLight", "FrontL", 0, "FrontsLight/FrontLight1"},
      {"9FrontsLight", "BackL", 3, "BackLights/BackLight4"},
      {"10TopLight", "TopL", 1, "TopLights/TopLight2"},
      {"11Stickers", "Sticker", 2, "Stickers/Sticker3"},
      {"13Bumpers", "Bumper", 3, "Bumpers/Bumper4"}}},
};

class WholeGame : public RoadTest<testing::TestWithParam<float>> {
protected:
    const Trip& r = road(GetParam());
};

TEST_P(WholeGame, PlaysEverySceneInChainOrderTwiceAndEndsInTheFirstScene) {
    EXPECT_EQ(r.code, 0);
    std::vector<std::string> loaded;
    for (auto& e : r.where([](const json& e) { return e["event"] == "scene" && !e.contains("request"); }))
        loaded.push_back(e["name"]);
    const std::vector<std::string> chain = lapOfChain();
    ASSERT_EQ(chain.back(), "14Final");
    std::vector<std::string> expected = {"1Menu"};
    for (int lap = 0; lap < 2; ++lap) expected.insert(expected.end(), chain.begin(), chain.end());
    expected.push_back("1Menu");
    EXPECT_EQ(loaded, expected);
    auto home = r.where(scene("1Menu"));
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home.back()["index"], 0);
}

// The ad calls of the game (not the sandbox network's own), each with the scene it is made in.
TEST_P(WholeGame, EveryAdCallComesAtItsPoint) {
    std::vector<std::pair<std::string, std::string>> calls;
    std::string in;
    for (const json& e : r.events) {
        if (e["event"] == "scene" && !e.contains("request")) in = e["name"];
        if (e["event"] == "ad" && e["call"].get<std::string>().rfind("sandbox.", 0) != 0) calls.push_back({in, e["call"]});
    }
    const std::vector<std::pair<std::string, std::string>> lap = {
        {"2Selection", "hideBanner"},
        {"2Selection", "showfb"},           // the car tapped; the interstitial covers the washing station
        {"10TopLight", "ShowZantyAd"},      // no house ad to show: the first network's video
        {"14Final", "showtarnexAds"},       // the second network's video with the end panel
    };
    std::vector<std::pair<std::string, std::string>> expected = {{"1Menu", "showBanner"}};
    for (int n = 0; n < 2; ++n) expected.insert(expected.end(), lap.begin(), lap.end());
    expected.push_back({"1Menu", "showBanner"});
    EXPECT_EQ(calls, expected);
    // The interstitial is asked for in the frame the car is tapped, with the washing station's load.
    for (size_t n = 0; n < 2; ++n) {
        const Trip l = r.lap(n);
        size_t shown = l.indexOf(ad("showfb")), load = l.indexOf(scene("3Washing", true));
        ASSERT_NE(shown, SIZE_MAX);
        ASSERT_NE(load, SIZE_MAX);
        EXPECT_EQ(l.events[shown]["frame"], l.events[load]["frame"]) << "lap " << n;
    }
}

TEST_P(WholeGame, EachCarsChoicesAreStoredWhereMadeAndAllShownInItsShowcase) {
    int colours[2] = {-1, -1};
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE("lap " + std::to_string(n));
        const Trip l = r.lap(n);
        const Dressed& dressed = kCars[n];
        for (const auto& pick : dressed.picks) {
            auto made = l.dumps(pick.scene);
            ASSERT_EQ(made.size(), 1u) << pick.scene;
            EXPECT_EQ(made[0]["game"][pick.field], pick.index) << pick.field;
        }
        auto final = l.dumps("14Final");
        ASSERT_EQ(final.size(), 2u);
        const std::string car = std::string("Cars/") + dressed.car + "/";
        EXPECT_TRUE(active(final[0], "Cars/" + std::string(dressed.car)));
        for (const auto& pick : dressed.picks) EXPECT_TRUE(active(final[0], car + pick.variant)) << pick.variant;
        // The paint shop's colour, and only it, at full strength.
        colours[n] = final[0]["game"]["Color"];
        int shown = 0;
        for (auto& o : final[0]["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(car + "CarBodyColors/", 0) != 0 || std::count(path.begin(), path.end(), '/') != 3) continue;
            if (!o["active"].get<bool>()) continue;
            ++shown;
            EXPECT_FLOAT_EQ(o["alpha"].get<float>(), 1) << path;
        }
        EXPECT_EQ(shown, 1) << "colour " << colours[n];
    }
    EXPECT_NE(colours[0], colours[1]) << "the second car is painted another colour";
}

TEST_P(WholeGame, TheEndPanelComesWithTheSecondVideoAdElevenSecondsAfterTheFadeOut) {
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE("lap " + std::to_string(n));
        const Trip l = r.lap(n);
        auto ads = l.where(ad("showtarnexAds"));
        ASSERT_EQ(ads.size(), 1u);
        double start = l.events[l.indexOf(scene("14Final"))]["t"];
        // Car in 0.4 + 2.66 / 6 s, fade-in 5 s, rolling to the middle 10.44 s, fade-out 5 s,
        // then 11 s; each fade ends a frame or two after its last step.
        double expected = 0.4 + 2.66 / 6 + 5 + 14.61 / 1.4 + 5 + 11, took = ads[0]["t"].get<double>() - start;
        EXPECT_GE(took, expected - GetParam());
        EXPECT_LE(took, expected + 6 * GetParam());
        auto end = l.dumps("14Final").back();
        const json* panel = object(end, "NextBtn");
        ASSERT_NE(panel, nullptr);
        EXPECT_NEAR((*panel)["x"].get<double>(), 13.83, 1e-3);
        EXPECT_FALSE(active(end, "BrushGantry/Brushing"));
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, WholeGame, testing::Values(1.0f / 60, 1.0f / 30));

}  // namespace
