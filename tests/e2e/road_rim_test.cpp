// With "rimStation" on, the whole road goes through the rim station after the stickers
// on both cars' passes; the rim is stored and shown there, and no later scene shows it.
#include "road_fixture.h"

namespace {

using namespace road;

bool active(const json& dump, const std::string& path) {
    const json* o = object(dump, path);
    return o && (*o)["active"].get<bool>();
}

// The road with the rim station on: the chain puts its piece between stickers and bumpers.
const Trip& rimRoad() {
    static const Trip t = [] {
        const json rims = {{"rimStation", true}};
        game::resetGameForTests();
        return Trip(script(rims), "", 1.0f / 60, "road_rim", rims);
    }();
    return t;
}

using RimRoad = RoadTest<>;

TEST_F(RimRoad, EveryPassGoesThroughTheRimStationBetweenStickersAndBumpers) {
    const Trip& r = rimRoad();
    ASSERT_EQ(r.code, 0);
    std::vector<std::string> loaded;
    for (auto& e : r.where([](const json& e) { return e["event"] == "scene" && !e.contains("request"); }))
        loaded.push_back(e["name"]);
    ASSERT_EQ(std::count(loaded.begin(), loaded.end(), "12Tyres"), 2);
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (loaded[i] != "12Tyres") continue;
        ASSERT_LT(i + 1, loaded.size());
        EXPECT_EQ(loaded[i - 1], "11Stickers");
        EXPECT_EQ(loaded[i + 1], "13Bumpers");
    }
    EXPECT_EQ(loaded.back(), "1Menu");
}

TEST_F(RimRoad, TheRimIsStoredAndShownInItsStationOnly) {
    const Trip& r = rimRoad();
    const std::string car[] = {"Cars/CarYellow/", "Cars/CarPink/"};
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE("lap " + std::to_string(n));
        const Trip l = r.lap(n);
        auto rims = l.dumps("12Tyres");
        ASSERT_EQ(rims.size(), 1u);
        EXPECT_EQ(rims[0]["game"]["Tyre"], 2);
        EXPECT_TRUE(active(rims[0], car[n] + "Tyres/Rim3"));
        EXPECT_FALSE(active(rims[0], "Cars/tyre1")) << "the car's own wheels make way for the rims";
        EXPECT_FALSE(active(rims[0], "Cars/tyre2"));
        auto final = l.dumps("14Final");
        ASSERT_FALSE(final.empty());
        EXPECT_EQ(final[0]["game"]["Tyre"], 2);
        for (int k = 1; k <= 4; ++k) EXPECT_FALSE(active(final[0], car[n] + "Tyres/Rim" + std::to_string(k))) << k;
    }
}

}  // namespace
