// Losing focus in the middle of play, through the headless runner's script: the loading
// bar, its sequence, its sound and game time all stand still, then go on where they were.
#include <gtest/gtest.h>

#include <fstream>

#include "app/options.h"
#include "app/runners.h"
#include "fixture_support.h"

namespace {

using nlohmann::json;

TEST(AppPauseRoad, FocusLossHoldsPlayAndItGoesOnWhereItWas) {
    auto dir = fixture::tempDir("pause");
    std::ofstream(dir / "pause.script") << "wait 6\n"
                                           "tap Play\n"
                                           "wait 1\n"
                                           "dump\n"
                                           "app focus-lost\n"
                                           "wait 20\n"
                                           "dump\n"
                                           "app minimised\n"
                                           "app focus-gained\n"
                                           "wait 3\n"
                                           "dump\n"
                                           "app restored\n"
                                           "wait-scene 2Selection 3\n";
    app::Options o;
    o.headless = true;
    o.content = fixture::source("content");
    o.script = dir / "pause.script";
    o.trace = dir / "trace.jsonl";
    o.dataDir = dir / "data";
    ASSERT_EQ(app::runHeadless(o), 0);
    auto events = fixture::readTrace(dir / "trace.jsonl");

    std::vector<json> dumps;
    size_t paused = 0, resumed = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i]["event"] == "dump") dumps.push_back(events[i]);
        if (events[i]["event"] == "log" && events[i]["text"] == "game paused") paused = i;
        if (events[i]["event"] == "log" && events[i]["text"] == "game resumed") resumed = i;
    }
    ASSERT_EQ(dumps.size(), 3u);
    ASSERT_GT(paused, 0u);
    ASSERT_GT(resumed, paused);
    // Minimised while away, then focused: still away until restored, 3 s later.
    for (auto& d : {dumps[1], dumps[2]}) {
        EXPECT_EQ(d["t"], dumps[0]["t"]);
        EXPECT_EQ(d["frame"], dumps[0]["frame"]);
        EXPECT_EQ(d["objects"], dumps[0]["objects"]);
    }
    for (size_t i = paused + 1; i < resumed; ++i)
        EXPECT_TRUE(events[i]["event"] == "dump") << events[i].dump();

    // The bar takes 2.5 s of game time from the tap, however long the game was away.
    double tapped = 0, loaded = 0;
    for (auto& e : events) {
        if (e["event"] == "sound" && e["object"] == "Sound" && tapped == 0) tapped = e["t"];
        if (e["event"] == "scene" && e["name"] == "2Selection" && !e.contains("request")) loaded = e["t"];
    }
    ASSERT_GT(tapped, 0);
    EXPECT_NEAR(loaded - tapped, 2.5, 0.1);
}

}  // namespace
