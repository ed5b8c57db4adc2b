/*
 * Checks the start of the road, from the first scene to the request for the dent station, against
 * the recorded trace. The tests share the single 1/60 s trip and only read it, so they can run in
 * any order. Order is checked by comparing event indexes, durations by the events' times, and the
 * state of tools and buttons by the washing station's dumps, whose positions follow the `dump`
 * lines of its script piece.
 */
#include "road_fixture.h"

namespace {

using namespace road;

// App start, the front end and the washing station, as the road plays them.
class WashingRoad : public RoadTest<> {
protected:
    const Trip& r = trip();
};

TEST_F(WashingRoad, MenuShowsBannerAndSelectionHidesIt) {
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events.front()["event"], "scene");
    EXPECT_EQ(r.events.front()["index"], 0);
    size_t menu = r.indexOf(scene("1Menu"));
    size_t banner = r.indexOf(ad("showBanner"));
    size_t selection = r.indexOf(scene("2Selection"));
    size_t hide = r.indexOf(ad("hideBanner"));
    EXPECT_LT(menu, banner);
    EXPECT_LT(banner, selection);
    EXPECT_LT(selection, hide);
}

TEST_F(WashingRoad, LoadingBarTakesTwoAndAHalfSeconds) {
    // The Play tap plays the click "Sound"; the bar then fills at 0.4 per second.
    auto clicks = r.where([](const json& e) { return e["event"] == "sound" && e["object"] == "Sound"; });
    ASSERT_FALSE(clicks.empty());
    auto loaded = r.where(scene("2Selection"));
    ASSERT_GE(loaded.size(), 1u);
    // A full bar at 0.4 per second takes 1 / 0.4 = 2.5 s; the tolerance of 0.05 s is three frames.
    EXPECT_NEAR(loaded[0]["t"].get<double>() - clicks[0]["t"].get<double>(), 2.5, 0.05);
}

TEST_F(WashingRoad, ChosenCarIsStoredAndInterstitialFollowsTheLoadRequest) {
    // With `true` the scene filter matches the load request, without it the finished load, so the
    // ad has to fall between the two.
    size_t request = r.indexOf(scene("3Washing", true));
    size_t showfb = r.indexOf(ad("showfb"));
    size_t loaded = r.indexOf(scene("3Washing"));
    EXPECT_LT(request, showfb);
    EXPECT_LT(showfb, loaded);
    auto d = r.dumps("3Washing");
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0]["game"]["carNmbr"], 2);
}

TEST_F(WashingRoad, ToolsAreHandedOutInOrder) {
    auto d = r.dumps("3Washing");
    ASSERT_GE(d.size(), 5u);
    const char* tools[] = {"Tools/Shower", "Tools/Sponge", "Tools/Shower", "Tools/Cleaner"};
    // Dump i + 1 shows hand-out i. The shower comes twice, so the other tools are told apart by
    // name and not by index.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(carries(d[i + 1], tools[i], "SaloonDrag")) << "hand-out " << i;
        for (const char* other : {"Tools/Shower", "Tools/Sponge", "Tools/Cleaner"})
            if (std::string(other) != tools[i]) {
                EXPECT_FALSE(carries(d[i + 1], other, "SaloonDrag")) << other;
            }
    }
    EXPECT_EQ(d[2]["game"]["SoapVal"], 0);
    EXPECT_EQ(d[3]["game"]["SoapVal"], 5);  // every spot foamed and counted once
}

TEST_F(WashingRoad, NextButtonSlidesInAndAsksForTheDentStation) {
    auto d = r.dumps("3Washing");
    ASSERT_GE(d.size(), 6u);
    const json* next = object(d[5], "NextBtn");
    ASSERT_NE(next, nullptr);
    EXPECT_NEAR((*next)["x"].get<double>(), 3.83, 1e-3);
    EXPECT_NEAR((*next)["y"].get<double>(), -1.05, 1e-3);
    for (const char* tool : {"Tools/Shower", "Tools/Sponge", "Tools/Cleaner"}) {
        const json* t = object(d[5], tool);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR((*t)["y"].get<double>(), -4.4181, 1e-3) << tool << " parked";
    }
    EXPECT_NE(r.indexOf(scene("4DentRepairing", true)), SIZE_MAX);
}

}  // namespace
