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

// Plays `script` from app start, then `dumps` dumps 0.1 s apart, and returns the trace.
std::vector<json> playFromAppStart(const std::string& name, const std::string& script, int dumps) {
    auto dir = fixture::tempDir(name);
    std::ofstream file(dir / "s.script");
    // With no wait before it, this first dump shows the state right after the script's last
    // command. The trace then holds dumps + 1 samples: 10 gives 11, spread over one second.
    file << script << "dump\n";
    for (int i = 0; i < dumps; ++i) file << "wait 0.1\ndump\n";
    // The script must be flushed to disk before runHeadless opens it.
    file.close();
    app::Options o;
    o.headless = true;
    o.content = fixture::source("content");
    o.script = dir / "s.script";
    o.trace = dir / "t.jsonl";
    o.dataDir = dir / "data";
    o.seed = 3;
    // ASSERT_EQ needs a void function, so a failed run is recorded here and the trace is still
    // read.
    EXPECT_EQ(app::runHeadless(o), 0);
    return fixture::readTrace(dir / "t.jsonl");
}

TEST(MenuPulse, PlayStillPulsesSixSecondsAfterAppStart) {
    std::vector<double> scales;
    for (const json& e : playFromAppStart("menu_pulse", "wait 6\n", 10)) {
        if (e["event"] != "dump") continue;
        for (const json& obj : e["objects"]) {
            const std::string path = obj["path"];
            // The slash keeps out objects whose longer names merely end in Play.
            if (path == "Play" || path.ends_with("/Play")) scales.push_back(obj["scale"][0].get<double>());
        }
    }
    // Stops here on a missing or doubled Play, and keeps the iterators below from pointing into an
    // empty vector.
    ASSERT_EQ(scales.size(), 11u);
    auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GT(*high - *low, 0.03) << "Play's scale stays between " << *low << " and " << *high;
}

TEST(MenuPulse, PressingPlaySoundsAndSquashesInThatFrameAndThePulseGoesOn) {
    long long pressSoundFrame = -1;
    std::vector<std::pair<long long, json>> plays;  // frame, Play's dump entry
    for (const json& e : playFromAppStart("menu_press", "wait 6\npress Play\n", 6)) {
        // Keeps the first press sound only; if none is heard, -1 remains and matches no dump's
        // frame.
        if (e["event"] == "sound" && e["object"] == "PressSound" && pressSoundFrame < 0) pressSoundFrame = e["frame"];
        if (e["event"] != "dump") continue;
        for (const json& obj : e["objects"]) {
            const std::string path = obj["path"];
            if (path == "Play" || path.ends_with("/Play")) plays.emplace_back(e["frame"].get<long long>(), obj);
        }
    }
    // One dump straight after the press plus six more, so plays[0] is the press itself and
    // plays.back() is 0.6 s later.
    ASSERT_EQ(plays.size(), 7u);
    EXPECT_EQ(pressSoundFrame, plays[0].first) << "the press sounds in the frame of the press";
    // The key must exist before it is read as a number.
    ASSERT_TRUE(plays[0].second.contains("press"));
    EXPECT_LT(plays[0].second["press"].get<double>(), 0.95);
    EXPECT_FALSE(plays.back().second.contains("press")) << "the squash is over";
    std::vector<double> scales;
    for (const auto& [frame, play] : plays) scales.push_back(play["scale"][0].get<double>());
    auto [low, high] = std::minmax_element(scales.begin(), scales.end());
    EXPECT_GT(*high - *low, 0.03) << "the pulse goes on through the press";
}

}  // namespace
