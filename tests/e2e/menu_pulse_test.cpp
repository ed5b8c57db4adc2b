// The Play button keeps pulsing after the splash has replayed the menu entrance, and a press
// answers at once without stopping it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"

namespace {

using nlohmann::json;

TEST(MenuPulse, PlayStillPulsesSixSecondsAfterAppStart) {
    auto dir = fixture::tempDir("menu_pulse");
    std::ofstream script(dir / "s.script");
    script << "wait 6\ndump\n";
    for (int i = 0; i < 10; ++i) script << "wait 0.1\ndump\n";
    script.close();
    app::Options o;
    o.headless = true;
    o.content = fixture::source("content");
    o.script = dir / "s.script";
    o.trace = dir / "t.jsonl";
    o.dataDir = dir / "data";
    o.seed = 3;
    ASSERT_EQ(app::runHeadless(o), 0);

    std::vector<double> scales;
    for (const json& e : fixture::readTrace(dir / "t.jsonl")) {
        if (e["event"] != "dump") continue;
        for (const json& obj : e["objects"]) {
            const std::string path = obj["path"];
            if (path == "Play" || path.ends_with("/Play")) scales.push_back(obj["scale"][0].get<double>());
        }
    }
    ASSERT_EQ(scales.size(), 11u);
    auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GT(*high - *low, 0.03) << "Play's scale stays between " << *low << " and " << *high;
}

TEST(MenuPulse, PressingPlaySoundsAndSquashesInThatFrameAndThePulseGoesOn) {
    auto dir = fixture::tempDir("menu_press");
    std::ofstream script(dir / "s.script");
    script << "wait 6\npress Play\ndump\n";
    for (int i = 0; i < 6; ++i) script << "wait 0.1\ndump\n";
    script.close();
    app::Options o;
    o.headless = true;
    o.content = fixture::source("content");
    o.script = dir / "s.script";
    o.trace = dir / "t.jsonl";
    o.dataDir = dir / "data";
    o.seed = 3;
    ASSERT_EQ(app::runHeadless(o), 0);

    long long pressSoundFrame = -1;
    std::vector<std::pair<long long, json>> plays;  // frame, Play's dump entry
    for (const json& e : fixture::readTrace(dir / "t.jsonl")) {
        if (e["event"] == "sound" && e["object"] == "PressSound" && pressSoundFrame < 0) pressSoundFrame = e["frame"];
        if (e["event"] != "dump") continue;
        for (const json& obj : e["objects"]) {
            const std::string path = obj["path"];
            if (path == "Play" || path.ends_with("/Play")) plays.emplace_back(e["frame"].get<long long>(), obj);
        }
    }
    ASSERT_EQ(plays.size(), 7u);
    EXPECT_EQ(pressSoundFrame, plays[0].first) << "the press sounds in the frame of the press";
    ASSERT_TRUE(plays[0].second.contains("press"));
    EXPECT_LT(plays[0].second["press"].get<double>(), 0.95);
    EXPECT_FALSE(plays.back().second.contains("press")) << "the squash is over";
    std::vector<double> scales;
    for (const auto& [frame, play] : plays) scales.push_back(play["scale"][0].get<double>());
    auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GT(*high - *low, 0.03) << "the pulse goes on through the press";
}

}  // namespace
