#include "road_fixture.h"

namespace {

using namespace road;

// The paint shop as the road plays it, at 1/60 s and 1/30 s frames: the same swipe turns
// the wheel by frame time squared, so it lands on another segment at each rate, and the
// stored colour is the segment under the pointer; the masks, the deepening's 8.8 s and the
// Next button 1.5 s after the painting.
struct Rate {
    const Trip& (*trip)();
    float frameTime;
    int segment;  // under the pointer after the piece's swipe
};

class RoadPaint : public RoadTest<::testing::TestWithParam<Rate>> {};

float alpha(const json& dump, const std::string& path) { return (*object(dump, path))["alpha"].get<float>(); }
bool active(const json& dump, const std::string& path) { return (*object(dump, path))["active"].get<bool>(); }

TEST_P(RoadPaint, ColourMasksDeepeningAndNextButtonAtEitherFrameTime) {
    const Rate rate = GetParam();
    const Trip& r = rate.trip();
    const size_t from = r.indexOf(scene("6Paints"));
    ASSERT_NE(from, SIZE_MAX);
    std::vector<json> dumps, cheers;
    for (size_t i = from; i < r.events.size(); ++i) {
        const json& e = r.events[i];
        if (e["event"] == "dump" && e["scene"] == "6Paints") dumps.push_back(e);
        if (e["event"] == "scene" && e["name"] == "9FrontsLight" && !e.contains("request")) break;
        if (e["event"] == "sound" && e["action"] == "play" &&
            e["object"].get<std::string>().rfind("TaskSounds/", 0) == 0)
            cheers.push_back(e);
    }
    EXPECT_NE(r.indexOf(scene("9FrontsLight", true), from), SIZE_MAX);
    ASSERT_EQ(dumps.size(), 50u);
    EXPECT_EQ(dumps[1]["game"]["Color"], rate.segment);
    const char* colours[] = {"Red", "Orange", "Yellow", "Green", "Blue", "White", "Purple"};
    EXPECT_TRUE(active(dumps[1], std::string("Cars/CarYellow/CarBodyColors/") + colours[rate.segment]));

    // The masks are off once the spray has passed over them.
    const json& masked = dumps[3];
    EXPECT_TRUE(masked["flags"]["PaintDrag.PaintBool"].get<bool>());
    for (auto& o : masked["objects"]) EXPECT_NE(o["path"].get<std::string>().rfind("Cars/Masked/", 0), 0u) << o["path"];

    // Steady strokes count every second step: 0.06 alpha a second, so from 0.47 the colour
    // is full 8.8 s after the last mask came off.
    const std::string red = "Cars/CarYellow/CarBodyColors/Red";  // every overlay deepens
    auto t = [](const json& d) { return d["t"].get<double>(); };
    const json& later = dumps[4];
    const double slope = (alpha(later, red) - alpha(masked, red)) / (t(later) - t(masked));
    EXPECT_NEAR(slope, 0.06, 0.003);
    const double deepeningFrom = t(masked) - (alpha(masked, red) - 0.47) / slope;
    size_t done = 5;
    while (done < dumps.size() && active(dumps[done], "PaintGun")) ++done;
    ASSERT_LT(done, dumps.size());
    EXPECT_GE(alpha(dumps[done], red), 1.0f);
    EXPECT_NEAR(t(dumps[done]) - deepeningFrom, 8.8, 0.3);

    // The task cheer comes first; the Next button starts to move 1.5 s later.
    ASSERT_EQ(cheers.size(), 1u);
    const double cheerAt = cheers[0]["t"];
    for (const json& d : dumps) {
        const double since = d["t"].get<double>() - cheerAt;
        const double x = (*object(d, "NextBtn"))["x"];
        if (since < 1.5 - 1e-6) {
            EXPECT_EQ(x, 7.5) << since;
        }
        if (since > 1.5 + rate.frameTime + 1e-6) {
            EXPECT_LT(x, 7.5) << since;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, RoadPaint, testing::Values(Rate{trip, 1.0f / 60, 6}, Rate{trip30, 1.0f / 30, 3}),
                         [](const auto& info) { return "At" + std::to_string(int(1 / info.param.frameTime + 0.5f)); });

}  // namespace
