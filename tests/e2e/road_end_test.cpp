#include "road_fixture.h"

namespace {

using namespace road;

// However far the chain is built, the road never hits a dead end: the script plays to its
// end, and the last Next either loads its scene or, while that scene is not built yet,
// reports it by name while play goes on in the station before it.
using RoadEnd = RoadTest<>;

TEST_F(RoadEnd, LastNextLoadsItsSceneOrReportsItClearly) {
    const Trip& r = trip();
    EXPECT_EQ(r.code, 0);
    auto requests = r.where([](const json& e) { return e["event"] == "scene" && e.contains("request"); });
    ASSERT_FALSE(requests.empty());
    const json& last = requests.back();
    ASSERT_TRUE(last.contains("name")) << last;
    const std::string wanted = last["name"];
    size_t at = r.indexOf([&](const json& e) { return e == last; });
    bool loaded = r.indexOf(scene(wanted), at) != SIZE_MAX;
    auto errors = r.where([&](const json& e) {
        return e["event"] == "error" && e["text"].get<std::string>().find(wanted) != std::string::npos;
    });
    EXPECT_TRUE(loaded || !errors.empty()) << wanted << " neither loaded nor reported";
    auto d = r.dumps();
    ASSERT_FALSE(d.empty());
    if (!loaded) {
        EXPECT_NE(d.back()["scene"], wanted);
    }
}

}  // namespace
